#pragma once
// Emission pattern THREE_DIFFERENT_PARALLEL: a pair (TYPE_1, TYPE_3) on one side and a TYPE_2 ball
// straight across from its middle.

#include "balls/emitter_strategy.h"

namespace cr {

class EmitterStrategyThreeDifferentParallel : public EmitterStrategy {
public:
    explicit EmitterStrategyThreeDifferentParallel(int frequency);

    float EmitWave() override;

    int ColorsNeeded() const override { return 3; }  // TYPE_1, TYPE_2 and TYPE_3
};

}  // namespace cr
