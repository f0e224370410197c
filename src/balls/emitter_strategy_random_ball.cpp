/*
 * Releases one ball, leaving its colour to CreateBall through UNKNOWN and giving it a zone's full
 * width through a group span of 0.
 */
#include "balls/emitter_strategy_random_ball.h"

#include "balls/ball.h"

namespace cr {

EmitterStrategyRandomBall::EmitterStrategyRandomBall(int frequency)
    : EmitterStrategy(EmitterType::RANDOM_BALL, frequency) {}

float EmitterStrategyRandomBall::EmitWave() {
    CreateBall(GetRandomAngle(0.0f), ColorType::UNKNOWN, Ball::DEFAULT_START_DISTANCE).SetRandomSize();
    return Ball::DEFAULT_START_DISTANCE;
}

}  // namespace cr
