#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/json_scalars.h"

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
