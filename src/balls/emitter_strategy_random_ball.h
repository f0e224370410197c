#pragma once
// Emission pattern RANDOM_BALL: one ball of a random colour anywhere in either zone.

#include "balls/emitter_strategy.h"

namespace cr {

class EmitterStrategyRandomBall : public EmitterStrategy {
public:
    explicit EmitterStrategyRandomBall(int frequency);

    float EmitWave() override;

    int ColorsNeeded() const override { return 1; }  // only random colours
};

}  // namespace cr
