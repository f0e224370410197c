/*
 * Runs the life cycle shared by the wave patterns and creates their balls. Init arms a countdown;
 * Update releases the wave through EmitWave when it runs out, waits out the spacing and then sets
 * IsFinished, on which the Emitter switches patterns. The angle helpers and CreateBall draw from
 * the scene's one random source, so the order of calls shapes a seeded run. An Emitter and a
 * GameManager must exist throughout.
 */
#include "balls/emitter_strategy.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <string>

#include "balls/ball.h"
#include "balls/emitter.h"
#include "balls/emitter_strategy_all_colors_same_direction.h"
#include "balls/emitter_strategy_four_different_parallel.h"
#include "balls/emitter_strategy_random_ball.h"
#include "balls/emitter_strategy_random_group.h"
#include "balls/emitter_strategy_round_trip.h"
#include "balls/emitter_strategy_same_from_different_directions.h"
#include "balls/emitter_strategy_three_different_parallel.h"
#include "balls/emitter_strategy_two_different_parallel.h"
#include "balls/emitter_strategy_two_same_parallel.h"
#include "game/game_manager.h"
#include "game/power_ups_manager.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace cr {

namespace {

Scene& EmitterScene() {
    assert(Emitter::e && "patterns release balls only while an Emitter exists");
    return Emitter::e->GetScene();
}

}  // namespace

EmitterStrategy::EmitterStrategy(EmitterType type, int frequency) : Frequency(frequency), type_(type) {}

Random& EmitterStrategy::Rand() { return EmitterScene().GetRandom(); }

void EmitterStrategy::Init(float t) {
    IsFinished = false;
    runCount = 1;
    // Single precision, with the multiplier of this moment: a later rise does not shorten this wait.
    const float multiplier = static_cast<float>(GameManager::gm->scoreMultiplier);
    // The floor keeps the spacing from shrinking further however high the multiplier climbs.
    distanceBetweenWaves =
        std::max(MIN_DISTANCE_BEWEEN_WAVES, INITIAL_DISTANCE_BEWEEN_WAVES - DISTANCE_STEP_PER_MULTIPLIER * multiplier);
    timeToNext = t;
}

void EmitterStrategy::Update() {
    timeToNext -= EmitterScene().GetTime().deltaTime;
    if (timeToNext > 0) return;
    // runCount is 1 until the wave leaves, so the first expiry emits and the second, after the
    // spacing, finishes.
    if (runCount == 0) {
        IsFinished = true;
        return;
    }
    --runCount;
    // Any overshoot below 0 is dropped: the wait starts afresh from this frame.
    timeToNext = GetTimeToNextEmitter(EmitWave());
}

// Waits until a ball that started at lastDist is distanceBetweenWaves inside the default start
// distance. With lastDist 8, spacing 4 and speed 2 that is (8 - 6 + 4) / 2 = 3 s, when the ball
// has come to 2.
float EmitterStrategy::GetTimeToNextEmitter(float lastDist) const {
    return (lastDist - Ball::DEFAULT_START_DISTANCE + distanceBetweenWaves) / GameManager::gm->BallSpeed;
}

// The upper end gives up groupSize, so a group spreading upwards from the returned angle stays
// within its arc. A groupSize above 2 * IANGLE would reverse the range.
float EmitterStrategy::GetRandomAngle(float groupSize) {
    Random& random = Rand();
    if (random.Value() > 0.5f) return random.Range(TOPA - IANGLE, TOPA + IANGLE - groupSize);
    return random.Range(BOTTOMA - IANGLE, BOTTOMA + IANGLE - groupSize);
}

// Keeps maxa free at both ends, for waves that spread to either side; maxa may be at most IANGLE.
float EmitterStrategy::GetRandomAngleUpToMax(float maxa) {
    Random& random = Rand();
    if (random.Value() > 0.5f) return random.Range(TOPA - IANGLE + maxa, TOPA + IANGLE - maxa);
    return random.Range(BOTTOMA - IANGLE + maxa, BOTTOMA + IANGLE - maxa);
}

// Corrects by one turn only: -30 becomes 330 and 370 becomes 10, but 800 would stay out of range
// at 440.
float EmitterStrategy::ClampAngle(float a) {
    if (a > 360.0f) a -= 360.0f;
    if (a < 0.0f) a += 360.0f;
    return a;
}

Ball& EmitterStrategy::CreateBall(float angle, ColorType type, float distance) {
    GameManager::gm->NewBall();
    GameObject& o = EmitterScene().Instantiate("Ball", {0, 0, 0}, 0);
    Ball* ball = o.GetComponent<Ball>();
    assert(ball && "the Ball template carries a Ball on its root");
    ball->SetAtAngle(angle, distance);
    // UNKNOWN costs an extra random draw, so fixing a colour shifts every later draw.
    if (type == ColorType::UNKNOWN) type = Ball::GetRandomColor();
    ball->SetColorType(type);
    // The size is not set here: SetRandomSize has to follow this call, because it depends on
    // whether a power-up was attached.
    Emitter::e->powerUpsManager->TryToAddPowerUp(*ball);
    return *ball;
}

// The returned pointers do not own the balls, which later remove themselves, so they should not be
// kept. A count of 0 gives an empty list.
std::vector<Ball*> EmitterStrategy::CreateBallGroup(float startAngle, float endAngle, ColorType type, int numOfBalls,
                                                    float distOffs) {
    std::vector<Ball*> balls;
    for (int i = 0; i < numOfBalls; ++i) {
        // Angle first, then distance: the order of the draws is part of a seeded run.
        const float angle = Rand().Range(startAngle, endAngle);
        const float distance = Ball::DEFAULT_START_DISTANCE + Rand().Range(0.0f, distOffs);
        balls.push_back(&CreateBall(angle, type, distance));
    }
    return balls;
}

std::unique_ptr<EmitterStrategy> EmitterStrategy::CreateEmitter(EmitterType type, int frequency) {
    switch (type) {
        case EmitterType::RANDOM_BALL: return std::make_unique<EmitterStrategyRandomBall>(frequency);
        case EmitterType::RANDOM_GROUP: return std::make_unique<EmitterStrategyRandomGroup>(frequency);
        case EmitterType::ROUND_TRIP: return std::make_unique<EmitterStrategyRoundTrip>(frequency);
        case EmitterType::TWO_DIFFERENT_PARALLEL:
            return std::make_unique<EmitterStrategyTwoDifferentParallel>(frequency);
        case EmitterType::TWO_SAME_PARALLEL: return std::make_unique<EmitterStrategyTwoSameParallel>(frequency);
        case EmitterType::THREE_DIFFERENT_PARALLEL:
            return std::make_unique<EmitterStrategyThreeDifferentParallel>(frequency);
        case EmitterType::FOUR_DIFFERENT_PARALLEL:
            return std::make_unique<EmitterStrategyFourDifferentParallel>(frequency);
        case EmitterType::MULTIPLE_SAME_DIFF_DIR:
            return std::make_unique<EmitterStrategySameFromDifferentDirections>(frequency);
        case EmitterType::MULTIPLE_TYPES_SAME_DIR:
            return std::make_unique<EmitterStrategyAllColorsSameDirection>(frequency);
    }
    // Reached only by a value that matches no case, such as a number cast to the enum.
    throw std::invalid_argument("Emitter of type <" + std::to_string(static_cast<int>(type)) + " not found");
}

}  // namespace cr
