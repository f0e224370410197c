#pragma once
// An emission pattern: what one wave of balls looks like, and the rhythm every pattern shares. Each
// activation (Init) releases exactly one wave once its countdown runs out, then waits until that wave
// has travelled far enough before it reports finished; the emitter then activates the next pattern.
// One object exists per emitter entry of a level, owned by the level and reused for every activation.

#include <memory>
#include <vector>

#include "game/types.h"

namespace cr {

class Ball;
class Random;
class Scene;

class EmitterStrategy {
public:
    // Wave spacing, world units: shrinks by 0.03 per multiplier step down to the minimum.
    static constexpr float INITIAL_DISTANCE_BEWEEN_WAVES = 3.0f;
    static constexpr float MIN_DISTANCE_BEWEEN_WAVES = 2.5f;
    static constexpr float DISTANCE_STEP_PER_MULTIPLIER = 0.03f;
    // Emission zones (degrees): top from -45 to 45, bottom from 135 to 225; the sides stay free.
    static constexpr float TOPA = 0.0f;
    static constexpr float BOTTOMA = 180.0f;
    static constexpr float IANGLE = 45.0f;

    // The pattern's weight in its level's table (key "F" of the level file).
    int Frequency = 0;
    // Fixed at activation, from the multiplier of that moment.
    float distanceBetweenWaves = INITIAL_DISTANCE_BEWEEN_WAVES;
    float timeToNext = 0;  // seconds to the next step; counts down only while the game plays
    bool IsFinished = false;
    int runCount = 1;  // waves still to release in this activation

    virtual ~EmitterStrategy() = default;
    EmitterStrategy(const EmitterStrategy&) = delete;
    EmitterStrategy& operator=(const EmitterStrategy&) = delete;

    // One frame of the pattern: count down, release the wave, wait out the spacing, report finished.
    virtual void Update();
    // Activation: one wave to go, released `timeToNext` seconds from now.
    virtual void Init(float timeToNext);

    // Releases this pattern's wave now and returns the start distance of its farthest ball.
    virtual float EmitWave() = 0;
    // How many colours a level needs for this pattern's waves: the colour types it picks itself, or the
    // different colours one wave must show. Patterns that only draw random colours need one. The level
    // check holds each level to it.
    virtual int ColorsNeeded() const = 0;
    EmitterType Type() const { return type_; }

    // A new pattern object of the class for `type`, with weight `frequency`. Throws
    // std::invalid_argument for a value that names no pattern.
    static std::unique_ptr<EmitterStrategy> CreateEmitter(EmitterType type, int frequency);

    // ---- shared by the patterns; they need a live Emitter (for the scene and the power-ups)
    // First angle of a group spanning groupSize degrees that lies wholly inside a random zone.
    static float GetRandomAngle(float groupSize);
    // An angle in a random zone at least maxa degrees away from both of its edges.
    static float GetRandomAngleUpToMax(float maxa);
    // Counts, places, colours (UNKNOWN = a random colour) and offers a new ball to the power-ups;
    // the caller sizes it.
    static Ball& CreateBall(float angle, ColorType type, float distance);
    // numOfBalls balls, each at a random angle in [startAngle, endAngle] and distance 6 + [0, distOffs].
    static std::vector<Ball*> CreateBallGroup(float startAngle, float endAngle, ColorType type, int numOfBalls,
                                              float distOffs);
    // Seconds until the next wave, starting at distance 6, trails the farthest ball by the spacing.
    float GetTimeToNextEmitter(float lastDist) const;
    // One step each way: above 360 loses 360, then below 0 gains 360 (360 itself stays).
    static float ClampAngle(float a);

protected:
    EmitterStrategy(EmitterType type, int frequency);
    // The scene's one random source.
    static Random& Rand();

private:
    EmitterType type_;
};

}  // namespace cr
