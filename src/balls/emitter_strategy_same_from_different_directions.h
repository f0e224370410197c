#pragma once
// Emission pattern MULTIPLE_SAME_DIFF_DIR: 3 to 6 balls of one colour, the first from one side, the
// others one behind the other from the opposite zone.

#include "balls/emitter_strategy.h"

namespace cr {

class EmitterStrategySameFromDifferentDirections : public EmitterStrategy {
public:
    explicit EmitterStrategySameFromDifferentDirections(int frequency);

    float EmitWave() override;

    int ColorsNeeded() const override { return 1; }  // one random colour
};

}  // namespace cr
