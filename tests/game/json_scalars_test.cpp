#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "game/json_scalars.h"
#include "game/level.h"
#include "game/level_environment.h"
#include "game/level_manager.h"

namespace cr {
namespace {

using nlohmann::json;

// Each case is a JSON value as the level file may hold it in an integer field.
TEST(JsonScalars, IntegerFieldsReadPlainDecimalIntegersOnly) {
    struct Case {
        const char* jsonText;
        int expected;
    };
    const std::vector<Case> table = {
        {"500", 500},
        {"-7", -7},
        {"0", 0},
        {R"("500")", 500},
        {R"("  -42 ")", -42},
        {R"("+12")", 12},
        {R"("\t9\n")", 9},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},               // beyond int
        {"18446744073709551615", 0},     // beyond int, as an unsigned JSON integer
        {R"("2147483648")", 0},
        {R"("-2147483649")", 0},
        {"250.5", 0},                    // a fraction
        {"1e3", 0},                      // an exponent
        {"4.0", 0},
        {R"("250.5")", 0},
        {R"("1e3")", 0},
        {R"("12abc")", 0},
        {R"("")", 0},
        {R"("  ")", 0},
        {R"("+")", 0},
        {R"("+-5")", 0},
        {R"("- 5")", 0},
        {R"("0x10")", 0},
        {"true", 0},
        {"null", 0},
        {"[1]", 0},
        {R"({"a":1})", 0},
    };
    for (const Case& c : table)
        EXPECT_EQ(json_scalars::ReadInt(json::parse(c.jsonText)), c.expected) << c.jsonText;
}

TEST(JsonScalars, NumberFieldsReadDecimalNumbersWithOptionalExponent) {
    struct Case {
        const char* jsonText;
        float expected;
    };
    const std::vector<Case> table = {
        {"4", 4.0f},
        {"1.3", 1.3f},  // the nearest float to the written text
        {"0.1", 0.1f},
        {"-2.5", -2.5f},
        {"1e-1", 0.1f},
        {"25E-1", 2.5f},
        {R"("2.5")", 2.5f},
        {R"(" 3 ")", 3.0f},
        {R"("+0.5")", 0.5f},
        {R"(".5")", 0.5f},
        {R"("5.")", 5.0f},
        {R"("1e1")", 10.0f},
        {R"("2,5")", 0.0f},   // the decimal separator is a point
        {R"("fast")", 0.0f},
        {R"("inf")", 0.0f},
        {R"("nan")", 0.0f},
        {R"("0x10")", 0.0f},
        {R"("1e")", 0.0f},
        {R"(".")", 0.0f},
        {R"("")", 0.0f},
        {"1e40", 0.0f},       // beyond the float range
        {R"("-1e40")", 0.0f},
        {"true", 0.0f},
        {"null", 0.0f},
        {"[2]", 0.0f},
    };
    for (const Case& c : table)
        EXPECT_EQ(json_scalars::ReadFloat(json::parse(c.jsonText)), c.expected) << c.jsonText;
}

// Read through a double, a text of many digits just off the midpoint of two floats lands on the midpoint
// and then, ties going to the even float, on the wrong side of it. Written as a JSON number or as a string,
// in the level file or in any document Parse reads, each text must give the float nearest it.
TEST(JsonScalars, ANumberGivesTheFloatNearestItsTextAsTheSameTextInAStringDoes) {
    struct Case {
        const char* text;
        std::uint32_t bits;  // of the float nearest the text
    };
    const std::vector<Case> table = {
        {"1.3", 0x3FA66666},
        {"0.1", 0x3DCCCCCD},
        {"4", 0x40800000},
        {"16777217", 0x4B800000},                    // an integer half-way between two floats: the even one
        // 1 + 2^-24 is the midpoint of 1 and the float after it.
        {"1.00000005960464478", 0x3F800001},         // just above it
        {"1.00000005960464477", 0x3F800000},         // just below it
        {"1.000000059604644775390625", 0x3F800000},  // on it exactly: the even one
        {"100000005960464478e-17", 0x3F800001},      // just above it, with an exponent
        {"-1.00000005960464478", 0xBF800001},
        // 1 + 3 * 2^-24, the midpoint of the next two floats, whose double's shortest text lies below it.
        {"1.00000017881393432", 0x3F800001},         // just below it
        {"1.00000017881393433", 0x3F800002},         // just above it
        {"1.000000178813934326171875", 0x3F800002},  // on it exactly: the even one
        // Ball speeds around 2.5 + 2^-23.
        {"2.500000119209289551", 0x40200001},
        {"2.500000119209289550", 0x40200000},
        {"2.50000011920928955078125", 0x40200000},
        // Just below the edge where floats end: the largest float, where the double would round to infinity.
        {"3.40282356779733661e38", 0x7F7FFFFF},
    };
    const FixedLevelEnvironment env({{1, 0, 0, 1}}, {0, 0, 0, 1});
    for (const Case& c : table) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(json_scalars::ReadFloat(json(text))), c.bits) << "as a string";
        const json document = json_scalars::Parse(R"({"v": )" + text + "}");
        EXPECT_EQ(std::bit_cast<std::uint32_t>(json_scalars::ReadFloat(json_scalars::Member(document, "v"))), c.bits)
            << "as a number";
        // The same through the level reader: one speed as a number, one as a string.
        const std::string levelFile = R"([{"GOAL_TYPE": "REACH_SCORE", "BALL": {"MIN_BALL_SPEED": )" + text +
                                      R"(, "MAX_BALL_SPEED": ")" + text + R"("}}])";
        const auto level = LevelManager(levelFile, 0, env).GetLevel();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(level->minBallSpeed), c.bits) << "MIN_BALL_SPEED, a number";
        EXPECT_EQ(std::bit_cast<std::uint32_t>(level->maxBallSpeed), c.bits) << "MAX_BALL_SPEED, a string";
    }
}

// Parse is the parser of the level file: it must accept and refuse exactly what nlohmann::json::parse does,
// with the same failure, and build the same document but for the last bits of a few doubles.
TEST(JsonScalars, ParseReadsAndRefusesLikeTheLibraryParser) {
    const std::vector<std::string> good = {
        R"([{"GOAL_TYPE": "REACH_SCORE", "GOAL_SCORE": 250, "BALL": {"MIN_BALL_SPEED": 1.5e0}}])",
        R"({"a": [1, -2, 18446744073709551615, 99999999999999999999, 0.5, "x", true, null, {}], "a": 2})",
        "  \"text\"  ",
        "-0.0",
    };
    for (const std::string& text : good) {
        SCOPED_TRACE(text);
        EXPECT_EQ(json_scalars::Parse(text), json::parse(text));
    }
    const std::vector<std::string> bad = {"", "[1,", R"({"a" 1})", "[1] [2]", "[01]", "[1.]", "// note\n[1]",
                                          "{\"a\": \"\xc3\x28\"}"};
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        std::string expected;
        try {
            ADD_FAILURE() << "the library parser takes it: " << json::parse(text).dump();
        } catch (const json::parse_error& e) {
            expected = e.what();
        }
        try {
            ADD_FAILURE() << "Parse takes it: " << json_scalars::Parse(text).dump();
        } catch (const json::parse_error& e) {
            EXPECT_EQ(e.what(), expected);
        }
    }
}

TEST(JsonScalars, TextOfAScalarIsWhatAnEnumeratorNameIsMatchedAgainst) {
    EXPECT_EQ(json_scalars::ReadText(json("reach_score")), "reach_score");
    EXPECT_EQ(json_scalars::ReadText(json()), "");
    EXPECT_EQ(json_scalars::ReadText(json(3)), "3");
    EXPECT_EQ(json_scalars::ReadText(json(true)), "true");
}

TEST(JsonScalars, MemberNeverInsertsAndGivesNullForWhatIsNotThere) {
    const json object = json::parse(R"({"A":1})");
    EXPECT_EQ(json_scalars::Member(object, "A"), json(1));
    EXPECT_TRUE(json_scalars::Member(object, "B").is_null());
    EXPECT_TRUE(json_scalars::Member(json::parse("[1,2]"), "A").is_null());
    EXPECT_EQ(object.size(), 1u);
}

}  // namespace
}  // namespace cr
