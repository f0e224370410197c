#pragma once
// One level, built from one entry of the level file and unchanged after construction: its goal, its
// colours, the arcs of the ring, its weighted emission patterns and the ball speeds. A new Level is
// built at every level change; the previous one (and its patterns) goes with it.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/types.h"
#include "platform/math.h"

namespace cr {

class EmitterStrategy;
class LevelEnvironment;

// The level file, or one level of it, cannot be read. The message names the level number and the key
// where there is one. (Unknown names fail with EnumParseError, unknown patterns in the pattern factory,
// a colour index beyond the palette with std::out_of_range; all reach the caller of the reader.)
class LevelReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One arc of the ring: its colour type and the ring's segments that form it, in order.
struct ArcInfo {
    ColorType colorType = ColorType::UNKNOWN;
    std::vector<int> subArcs;
};

class Level {
public:
    // Key names of the level file (matched exactly).
    static constexpr std::string_view GOAL_TYPE = "GOAL_TYPE";
    static constexpr std::string_view GOAL_SCORE = "GOAL_SCORE";
    static constexpr std::string_view COLOR_SET = "COLOR_SET";
    static constexpr std::string_view ARCS = "ARCS";
    static constexpr std::string_view COLOR_TYPE = "COLOR_TYPE";
    static constexpr std::string_view SUB_ARCS = "SUB_ARCS";
    static constexpr std::string_view EMITTERS = "EMITTERS";
    static constexpr std::string_view EMITTER_TYPE = "TYPE";
    static constexpr std::string_view EMITTER_FREQUENCY = "F";
    static constexpr std::string_view BALL = "BALL";
    static constexpr std::string_view MIN_BALL_SPEED = "MIN_BALL_SPEED";
    static constexpr std::string_view MAX_BALL_SPEED = "MAX_BALL_SPEED";
    static constexpr std::string_view BALL_SPEED_MULT_FACTOR = "BALL_SPEED_MULT_FACTOR";

    // Speeds of a level whose file entry leaves them out (single precision on purpose: the speed rule
    // is float arithmetic, and 1.3f + 0.1f * 2 must give the same float everywhere).
    static constexpr float DEFAULT_MIN_BALL_SPEED = 1.3f;
    static constexpr float DEFAULT_MAX_BALL_SPEED = 3.0f;
    static constexpr float DEFAULT_BALL_SPEED_MULT_FACTOR = 0.1f;

    // Colour of colour type value i = entry i (a palette entry of the ring).
    std::vector<Color> colorSet;
    // Where each entry of colorSet comes from: its index in the ring's palette, as COLOR_SET reads.
    std::vector<int> paletteIndices;
    GoalType goal = GoalType::REACH_SCORE;
    // REACH_SCORE target; negative = an endless level that never completes.
    int goalScore = 0;
    // One pattern per entry of "EMITTERS", in file order; reused by the emitter for every activation.
    std::vector<std::unique_ptr<EmitterStrategy>> emitters;
    // Shown to the player and sent to analytics: the level index + 1.
    int levelNum = 0;
    std::vector<ArcInfo> arcs;
    float minBallSpeed = DEFAULT_MIN_BALL_SPEED;  // the speed at the start of every game
    float maxBallSpeed = DEFAULT_MAX_BALL_SPEED;  // cap of the rise with the multiplier
    float ballSpeedMultFactor = DEFAULT_BALL_SPEED_MULT_FACTOR;  // added per unit of multiplier

    // Builds level number `number` from one entry of the file. Throws (see LevelReadError) when the
    // entry cannot be read. `env` answers palette, health and score questions and must outlive the level.
    Level(int number, const nlohmann::json& definition, const LevelEnvironment& env);
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // DEAD_ZONE gives the ring's dead-zone colour, TYPE_k entry k of the colour set. Throws
    // std::out_of_range for a type beyond the colour set (always so for UNKNOWN).
    Color GetColorForType(ColorType type) const;
    int NumOfColors() const { return static_cast<int>(colorSet.size()); }
    bool IsLevelCompleted() const;
    // The ring's health is exactly 100.
    bool IsHealthAtMax() const;

private:
    void InitColorSet(const nlohmann::json& colors);
    void InitArcs(const nlohmann::json& arcList);
    ArcInfo InitArc(const nlohmann::json& arc) const;
    void InitEmitters(const nlohmann::json& emitterList);
    std::unique_ptr<EmitterStrategy> InitEmitter(const nlohmann::json& emitter) const;
    void InitDefaultSpeed();
    void InitSpeed(const nlohmann::json& ball);
    std::vector<int> ArrayAsIntArray(const nlohmann::json& values) const;
    // The array under `key`; an absent key reads as an empty array, any other kind is a LevelReadError.
    const nlohmann::json& ArrayAt(const nlohmann::json& object, std::string_view key) const;

    const LevelEnvironment* env_;
};

}  // namespace cr
