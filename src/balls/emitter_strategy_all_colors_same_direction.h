#pragma once
// Emission pattern MULTIPLE_TYPES_SAME_DIR: 5 to 9 balls in a column from one direction, no two
// neighbours of the same colour.

#include "balls/emitter_strategy.h"

namespace cr {

class EmitterStrategyAllColorsSameDirection : public EmitterStrategy {
public:
    explicit EmitterStrategyAllColorsSameDirection(int frequency);

    float EmitWave() override;

    int ColorsNeeded() const override { return 2; }  // no two neighbours of the same colour

    // A random colour of the level other than lct. In a level of fewer than two colours there is no
    // other one: the level's only colour comes back instead of redrawing forever.
    static ColorType GetDifferentRandomColor(ColorType lct);
};

}  // namespace cr
