// The nesting measure that guards every JSON reader against texts too deep to handle.
#include <gtest/gtest.h>

#include <string>

#include "platform/json_depth.h"

namespace cr {
namespace {

// depth is the deepest level reached, not the number of brackets.
struct NestingCase {
    const char* name;
    std::string text;
    int depth;
};

TEST(JsonNesting, CountsArraysAndObjectsButNotStrings) {
    // In the mixed case the openers { [ { [ stand inside each other, giving 4. In the unbalanced
    // one the four closers leave the count at 0, so the later [ makes 1.
    const NestingCase cases[] = {
        {"flat value", "42", 0},
        {"one object", R"({"A":1})", 1},
        {"objects and arrays mixed", R"({"A":[{"B":[1,2]}]})", 4},
        {"siblings do not add up", "[[1],[2],[3]]", 2},
        {"brackets inside a string", R"({"A":"[[[{{{"})", 1},
        {"an escaped quote keeps the string open", R"({"A":"\"[[["})", 1},
        {"an escaped backslash closes it", R"({"A":"\\",  "B":[[1]]})", 3},
        {"unbalanced closers never go below zero", "]]]}[1]", 1},
        {"unterminated text is measured as far as it goes", "[[[", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonNesting(c.text), c.depth) << c.name;
}

TEST(JsonNesting, StopsJustPastTheLimit) {
    // Counting stops at one past the limit, so 80000 brackets give 11, while a depth of exactly 10
    // is still reported as 10.
    const std::string deep(80000, '[');
    EXPECT_EQ(JsonNesting(deep, 10), 11);
    EXPECT_EQ(JsonNesting(std::string(10, '['), 10), 10);
}

TEST(JsonNesting, NamesTheFileWhenTooDeep) {
    // An empty string means no problem: the limit itself is allowed, one more level is not.
    EXPECT_EQ(JsonNestingProblem(std::string(MAX_JSON_NESTING, '['), "levels.json"), "");
    EXPECT_EQ(JsonNestingProblem(std::string(MAX_JSON_NESTING + 1, '{'), "levels.json"),
              "levels.json: nested deeper than 64 levels");
}

}  // namespace
}  // namespace cr
