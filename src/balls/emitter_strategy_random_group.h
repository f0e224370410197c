#pragma once
// Emission pattern RANDOM_GROUP: two or three balls of one colour close together, a little staggered in distance.

#include "balls/emitter_strategy.h"

namespace cr {

class EmitterStrategyRandomGroup : public EmitterStrategy {
public:
    explicit EmitterStrategyRandomGroup(int frequency);

    float EmitWave() override;

    int ColorsNeeded() const override { return 1; }  // one random colour
};

}  // namespace cr
