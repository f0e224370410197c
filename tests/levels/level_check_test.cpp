// The colour-vision part of the level check on long and on many colour sets. It compares every two colours
// of a set, so a set of thousands kept --check-levels busy for minutes: each colour of a set is judged once,
// and over a whole file each pair of colours once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/palette_check.h"
#include "game/level_check.h"
#include "ring/gyro.h"

namespace cr {
namespace {

std::string LevelOfColours(const std::string& colours) {
    return R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100,"COLOR_SET":)" + colours +
           R"(,"ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},)"
           R"({"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6,7,8,9,10,11]}],"EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}]})";
}

TEST(LevelCheck, TheColourSetWarningsSeeEachColourOnce) {
    const Gyro ring;
    std::string many = "3";
    for (int i = 1; i < 4'500; ++i) many += "," + std::to_string(i % 5);
    const struct {
        const char* name;
        std::string colours;
        std::vector<int> seen;  // palette indices the warnings are asked about, in order
    } cases[] = {
        {"two", "[0,1]", {0, 1}},
        {"four", "[4,3,2,1]", {4, 3, 2, 1}},
        {"one listed again", "[1,0,1,2]", {1, 0, 2}},
        {"the whole palette", "[0,1,2,3,4]", {0, 1, 2, 3, 4}},
        {"4,500", "[" + many + "]", {3, 1, 2, 4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Color>> asked;
        const CheckedLevelFile checked =
            CheckLevelFile("[" + LevelOfColours(c.colours) + "]",
                           {.palette = ring.availableColors,
                            .deadZone = ring.deadZone,
                            .segments = GAME_RING_SEGMENTS,
                            .colorSetWarnings = [&asked](const std::vector<Color>& set) {
                                asked.push_back(set);
                                return std::vector<std::string>{};
                            }});
        ASSERT_EQ(asked.size(), 1u);
        std::vector<Color> expected;
        for (int i : c.seen) expected.push_back(ring.availableColors[static_cast<std::size_t>(i)]);
        ASSERT_EQ(asked[0].size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(asked[0][i].r, expected[i].r) << i;
            EXPECT_EQ(asked[0][i].g, expected[i].g) << i;
            EXPECT_EQ(asked[0][i].b, expected[i].b) << i;
        }
    }
}

// The judge of a whole file remembers each pair it judged; what it says of each set must be what a judge
// that sees the set first says, in the same order, whatever sets came before.
TEST(LevelCheck, AJudgeOfManyColourSetsSaysWhatAFreshOneSays) {
    const std::vector<Color>& palette = Gyro().availableColors;
    const std::vector<std::vector<int>> sets = {{0, 3}, {3, 0}, {0, 1, 3}, {0, 3}, {1, 3, 4, 0}, {2}, {0, 1, 3}};
    app::PaletteJudge judge;
    bool anyWarning = false;
    for (const std::vector<int>& indices : sets) {
        std::vector<Color> set;
        for (int i : indices) set.push_back(palette[static_cast<std::size_t>(i)]);
        const std::vector<std::string> fresh = app::PaletteMessages(set);
        EXPECT_EQ(judge.Messages(set), fresh);
        anyWarning |= !fresh.empty();
    }
    EXPECT_TRUE(anyWarning) << "red and green, at least, are hard to tell apart";
}

}  // namespace
}  // namespace cr
