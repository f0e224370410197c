#pragma once
// Emission pattern TWO_SAME_PARALLEL: two balls of one colour side by side.

#include "balls/emitter_strategy.h"

namespace cr {

class EmitterStrategyTwoSameParallel : public EmitterStrategy {
public:
    explicit EmitterStrategyTwoSameParallel(int frequency);

    float EmitWave() override;

    int ColorsNeeded() const override { return 1; }  // one random colour
};

}  // namespace cr
