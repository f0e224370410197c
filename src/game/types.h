#pragma once
// The kinds the whole game shares. Their numeric values and names are part of the level file.

#include <array>
#include <cstdint>
#include <string_view>

namespace cr {

// Colour of a ball, an arc or a segment. TYPE_1..TYPE_4 are ball and arc colours; DEAD_ZONE marks a
// dead-zone arc; UNKNOWN is the ring's answer for a point on no arc, and asks ball creation for a
// random colour.
enum class ColorType : std::uint8_t { TYPE_1 = 0, TYPE_2 = 1, TYPE_3 = 2, TYPE_4 = 3, DEAD_ZONE = 4, UNKNOWN = 5 };

// A level's goal: reach a score (negative = never completes), or heal the ring to full.
enum class GoalType : std::uint8_t { REACH_SCORE = 0, FILL_HEALTH = 1 };

// Emission patterns, by the names the level file uses.
enum class EmitterType : std::uint8_t {
    RANDOM_BALL = 0,
    RANDOM_GROUP = 1,
    ROUND_TRIP = 2,
    TWO_DIFFERENT_PARALLEL = 3,
    TWO_SAME_PARALLEL = 4,
    THREE_DIFFERENT_PARALLEL = 5,
    FOUR_DIFFERENT_PARALLEL = 6,
    MULTIPLE_SAME_DIFF_DIR = 7,
    MULTIPLE_TYPES_SAME_DIR = 8,
};

enum class PowerUpType : std::uint8_t { HEALTH = 0, NONE = 1 };

// Names of every enumerator in ascending order, for reading and writing them as text.
template <class T>
struct EnumNames;

template <>
struct EnumNames<ColorType> {
    static constexpr std::string_view type = "ColorType";
    static constexpr std::array<std::string_view, 6> names{"TYPE_1", "TYPE_2", "TYPE_3", "TYPE_4", "DEAD_ZONE", "UNKNOWN"};
};
template <>
struct EnumNames<GoalType> {
    static constexpr std::string_view type = "GoalType";
    static constexpr std::array<std::string_view, 2> names{"REACH_SCORE", "FILL_HEALTH"};
};
template <>
struct EnumNames<EmitterType> {
    static constexpr std::string_view type = "EmitterType";
    static constexpr std::array<std::string_view, 9> names{
        "RANDOM_BALL",           "RANDOM_GROUP",           "ROUND_TRIP",
        "TWO_DIFFERENT_PARALLEL", "TWO_SAME_PARALLEL",     "THREE_DIFFERENT_PARALLEL",
        "FOUR_DIFFERENT_PARALLEL", "MULTIPLE_SAME_DIFF_DIR", "MULTIPLE_TYPES_SAME_DIR"};
};
template <>
struct EnumNames<PowerUpType> {
    static constexpr std::string_view type = "PowerUpType";
    static constexpr std::array<std::string_view, 2> names{"HEALTH", "NONE"};
};

// The enumerator's name; "?" for a value outside the enumeration.
template <class T>
constexpr std::string_view EnumName(T value) {
    const auto i = static_cast<std::size_t>(value);
    return i < EnumNames<T>::names.size() ? EnumNames<T>::names[i] : std::string_view("?");
}

}  // namespace cr
