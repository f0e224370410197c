/*
 * Turns the JSON of one level into colours, arcs, ball patterns and speeds, then answers questions
 * about colours and completion from them. The constructor drives the Init methods, which fetch
 * their lists through ArrayAt, so a missing list simply gives no entries while a list of the wrong
 * kind throws. The ring's state is not copied: score, health and dead-zone colour are asked of the
 * environment at each call, so the completion answer can change although the level does not.
 */
#include "game/level.h"

#include <string>

#include "balls/emitter_strategy.h"
#include "game/enum_utils.h"
#include "game/json_scalars.h"
#include "game/level_environment.h"

namespace cr {
namespace {

using json_scalars::Member;
using json_scalars::ReadInt;
using json_scalars::ReadText;

// The ring's full health; the heal-the-ring goal needs exactly this.
constexpr int FULL_HEALTH = 100;

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// A key holding null counts as present; a value that is not an object has no keys.
bool Has(const nlohmann::json& object, std::string_view key) {
    return object.is_object() && object.find(key) != object.end();
}

}  // namespace

// The defaults must be set before InitSpeed, which overwrites only the speeds that BALL names.
Level::Level(int number, const nlohmann::json& d, const LevelEnvironment& env) : levelNum(number), env_(&env) {
    goal = EnumUtils::FromString<GoalType>(ReadText(Member(d, GOAL_TYPE)));
    goalScore = ReadInt(Member(d, GOAL_SCORE));
    InitColorSet(ArrayAt(d, COLOR_SET));
    InitArcs(ArrayAt(d, ARCS));
    InitEmitters(ArrayAt(d, EMITTERS));
    InitDefaultSpeed();
    if (Has(d, BALL)) InitSpeed(Member(d, BALL));
}

// Defined here because the header only forward-declares EmitterStrategy, and destroying the
// unique_ptrs needs the complete type.
Level::~Level() = default;

const nlohmann::json& Level::ArrayAt(const nlohmann::json& object, std::string_view key) const {
    // Static because the method returns a reference, which must stay valid after the call.
    static const nlohmann::json EMPTY_ARRAY = nlohmann::json::array();
    if (!Has(object, key)) return EMPTY_ARRAY;
    const nlohmann::json& value = Member(object, key);
    // An explicit null also ends here: the key is present, but its value is not an array.
    if (!value.is_array())
        throw LevelReadError("level " + std::to_string(levelNum) + ": " + Quoted(key) + " must be an array, not " +
                             value.type_name());
    return value;
}

void Level::InitColorSet(const nlohmann::json& colors) {
    const std::vector<Color>& palette = env_->Palette();
    for (const nlohmann::json& c : colors) {
        const int index = ReadInt(c);
        // The sign is tested first, since a negative index would become a huge one in the cast.
        // With a palette of 5, index 4 passes and 5 throws.
        if (index < 0 || static_cast<std::size_t>(index) >= palette.size())
            throw std::out_of_range("level " + std::to_string(levelNum) + ": " + Quoted(COLOR_SET) + " index " +
                                    std::to_string(index) + " is outside the ring's palette of " +
                                    std::to_string(palette.size()) + " colours");
        colorSet.push_back(palette[static_cast<std::size_t>(index)]);
        // Pushed together with the colour so that both vectors share positions; the level checker
        // relies on this. Repeated indices are kept.
        paletteIndices.push_back(index);
    }
}

void Level::InitArcs(const nlohmann::json& arcList) {
    for (const nlohmann::json& a : arcList) arcs.push_back(InitArc(a));
}

ArcInfo Level::InitArc(const nlohmann::json& arc) const {
    ArcInfo info;
    info.colorType = EnumUtils::FromString<ColorType>(ReadText(Member(arc, COLOR_TYPE)));
    info.subArcs = ArrayAsIntArray(ArrayAt(arc, SUB_ARCS));
    return info;
}

std::vector<int> Level::ArrayAsIntArray(const nlohmann::json& values) const {
    std::vector<int> out;
    out.reserve(values.size());
    for (const nlohmann::json& v : values) out.push_back(ReadInt(v));
    return out;
}

void Level::InitEmitters(const nlohmann::json& emitterList) {
    // File order matters: the level checker pairs emitters[i] with entry i of the JSON list.
    for (const nlohmann::json& e : emitterList) emitters.push_back(InitEmitter(e));
}

std::unique_ptr<EmitterStrategy> Level::InitEmitter(const nlohmann::json& emitter) const {
    const auto type = EnumUtils::FromString<EmitterType>(ReadText(Member(emitter, EMITTER_TYPE)));
    return EmitterStrategy::CreateEmitter(type, ReadInt(Member(emitter, EMITTER_FREQUENCY)));
}

void Level::InitDefaultSpeed() {
    minBallSpeed = DEFAULT_MIN_BALL_SPEED;
    maxBallSpeed = DEFAULT_MAX_BALL_SPEED;
    ballSpeedMultFactor = DEFAULT_BALL_SPEED_MULT_FACTOR;
}

// Each key present replaces its default; the three are not checked against each other.
void Level::InitSpeed(const nlohmann::json& ball) {
    if (Has(ball, MIN_BALL_SPEED)) minBallSpeed = json_scalars::ReadFloat(Member(ball, MIN_BALL_SPEED));
    if (Has(ball, MAX_BALL_SPEED)) maxBallSpeed = json_scalars::ReadFloat(Member(ball, MAX_BALL_SPEED));
    if (Has(ball, BALL_SPEED_MULT_FACTOR))
        ballSpeedMultFactor = json_scalars::ReadFloat(Member(ball, BALL_SPEED_MULT_FACTOR));
}

Color Level::GetColorForType(ColorType type) const {
    // Answered before the lookup because the dead zone's colour comes from the ring, not from the
    // set.
    if (type == ColorType::DEAD_ZONE) return env_->DeadZone();
    // Colour type k takes entry k: the types' values are their places in ascending order.
    const auto k = static_cast<std::size_t>(type);
    // With two colours, TYPE_2 (k = 1) gets entry 1 and TYPE_3 (k = 2) throws.
    if (k >= colorSet.size())
        throw std::out_of_range("level " + std::to_string(levelNum) + " has no colour for " +
                                std::string(EnumName(type)) + ": its colour set has " +
                                std::to_string(colorSet.size()) + " colours");
    return colorSet[k];
}

bool Level::IsLevelCompleted() const {
    switch (goal) {
        // Without the sign test, a goal of -1 would be met at score 0.
        case GoalType::REACH_SCORE: return goalScore >= 0 && env_->Score() >= goalScore;
        case GoalType::FILL_HEALTH: return IsHealthAtMax();
    }
    return false;
}

bool Level::IsHealthAtMax() const { return env_->RingHealth() == FULL_HEALTH; }

}  // namespace cr
