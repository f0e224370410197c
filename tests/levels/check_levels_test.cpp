// `chromaring --check-levels` as a level designer runs it: the real binary on real files. Each broken
// file in tests/data/levels/ holds one kind of mistake (next to good levels where the level number
// matters) and must give exactly its lines: the right level, the right key, nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "levels/run_game.h"

namespace cr::levels_test {
namespace {

namespace fs = std::filesystem;

const fs::path BROKEN = fs::path(CHROMARING_TEST_DATA) / "levels";

GameRun Check(const fs::path& file) { return RunGame("--check-levels " + file.string()); }

// The colour-vision warnings have their own tests; here they would only hide the line a file is about.
bool IsPaletteWarning(const std::string& line) { return line.find("hard to tell apart") != std::string::npos; }

// Every line names the file first; the rest, the finding, is what the cases below list.
std::vector<std::string> Findings(const fs::path& file, const std::string& output) {
    std::vector<std::string> out;
    const std::string prefix = file.string() + ": ";
    for (std::string& l : Lines(output)) {
        EXPECT_TRUE(l.starts_with(prefix)) << l;
        out.push_back(l.starts_with(prefix) ? l.substr(prefix.size()) : l);
    }
    return out;
}

std::vector<std::string> TrustLines(const fs::path& file, const std::string& output) {
    std::vector<std::string> out;
    for (std::string& l : Findings(file, output))
        if (!IsPaletteWarning(l)) out.push_back(std::move(l));
    return out;
}

struct BrokenFile {
    const char* file;
    int exitCode;  // 1: an error; 0: only warnings (or nothing)
    std::vector<std::string> lines;
};

const std::vector<BrokenFile>& BrokenFiles() {
    static const std::vector<BrokenFile> cases = {
        // ---- what the reader itself refuses: its own words, under the level and, for names, the key
        {"not_an_array.json", 1, {"the level file must hold an array of levels, not object"}},
        {"no_levels.json", 1, {"the level file holds no levels"}},
        {"unknown_goal.json", 1, {"level 2: GOAL_TYPE: FromString<T> can not find an enum valur for the string: REACH_SCOR"}},
        {"unknown_arc_colour.json", 1, {"level 1: ARCS: FromString<T> can not find an enum valur for the string: TYPE_5"}},
        {"unknown_pattern.json", 1,
         {"level 1: EMITTERS: FromString<T> can not find an enum valur for the string: RANDOM_BALLS"}},
        {"palette_index.json", 1, {"level 1: \"COLOR_SET\" index 7 is outside the ring's palette of 5 colours"}},
        {"arcs_not_array.json", 1, {"level 1: \"ARCS\" must be an array, not number"}},

        // ---- colours: every colour type an arc or a pattern uses must be in the colour set
        {"empty_colour_set.json", 1, {"level 1: COLOR_SET: no colours; every ball needs one", "level 1: ARCS: no coloured arc"}},
        {"too_many_colours.json", 1, {"level 1: COLOR_SET: 5 colours; a level has at most 4 (TYPE_1 to TYPE_4)"}},
        {"colour_listed_twice.json", 0,
         {"warning: level 1: COLOR_SET: palette colour 2 is listed twice, so TYPE_1 and TYPE_2 look the same"}},
        {"colour_index_as_word.json", 0, {"warning: level 1: COLOR_SET: entry 1 (\"red\") reads as palette colour 0"}},
        {"arc_colour_outside_set.json", 1, {"level 1: ARCS: arc 3 is TYPE_3, COLOR_SET has 2 colours"}},
        {"unknown_arc.json", 1, {"level 1: ARCS: arc 3 is UNKNOWN; an arc is TYPE_1 to TYPE_4 or DEAD_ZONE"}},
        {"colour_without_arc.json", 1, {"level 1: ARCS: TYPE_3 has no arc, so its balls can never be caught"}},
        {"four_needs_four.json", 1, {"level 2: EMITTERS: FOUR_DIFFERENT_PARALLEL needs 4 colours, COLOR_SET has 3"}},
        {"three_needs_three.json", 1, {"level 1: EMITTERS: THREE_DIFFERENT_PARALLEL needs 3 colours, COLOR_SET has 2"}},
        {"pairs_need_two.json", 1, {"level 1: EMITTERS: TWO_DIFFERENT_PARALLEL needs 2 colours, COLOR_SET has 1"}},
        {"column_needs_two.json", 1, {"level 1: EMITTERS: MULTIPLE_TYPES_SAME_DIR needs 2 colours, COLOR_SET has 1"}},
        // A pattern that is never drawn needs no colours.
        {"zero_weight_pattern_needs_no_colours.json", 0, {}},
        // The emitter carries the pattern drawn to come next into the following level.
        {"carried_over_pattern.json", 0,
         {"warning: level 2: EMITTERS: the first pattern change may bring FOUR_DIFFERENT_PARALLEL from level 1, which "
          "needs 4 colours; COLOR_SET has 2"}},

        // ---- the ring: segments 0 to 11, each in one arc at most, every one in some arc
        {"segment_in_two_arcs.json", 1, {"level 3: ARCS: segment 4 is in two arcs"}},
        {"segment_listed_twice.json", 1, {"level 1: ARCS: segment 5 is listed twice in arc 1"}},
        {"segment_outside_ring.json", 1,
         {"level 1: ARCS: segment 12 is outside the ring (0 to 11)", "warning: level 1: ARCS: segment 11 is in no arc"}},
        {"segments_uncovered.json", 0, {"warning: level 1: ARCS: segments 5, 11 are in no arc"}},
        {"arc_without_segments.json", 1, {"level 1: ARCS: arc 2 (TYPE_2) has no segments"}},
        {"no_coloured_arc.json", 1,
         {"level 1: ARCS: no coloured arc", "level 1: ARCS: TYPE_1 has no arc, so its balls can never be caught",
          "level 1: ARCS: TYPE_2 has no arc, so its balls can never be caught"}},
        {"two_arcs_one_colour.json", 0,
         {"warning: level 1: ARCS: TYPE_1 has two arcs; hits and heals reach only the first",
          "warning: level 1: ARCS: TYPE_2 has two arcs; hits and heals reach only the first"}},

        // ---- weights
        {"negative_weight.json", 1, {"level 1: EMITTERS: RANDOM_BALL has the weight -1; weights are 0 or more"}},
        {"no_weight.json", 1, {"level 1: EMITTERS: no pattern has a weight above 0, so no ball ever comes"}},
        {"no_emitters.json", 1, {"level 1: EMITTERS: no pattern has a weight above 0, so no ball ever comes"}},
        {"weight_not_a_number.json", 0,
         {"warning: level 1: EMITTERS: RANDOM_BALL has the weight \"often\", which reads as 0"}},
        // The emitter draws from a table of one entry per unit of weight; these two do not even fit an int.
        {"weights_too_heavy.json", 1,
         {"level 2: EMITTERS: the weights add up to 4294967294; at most 10000 (a weight is a share of the draws)"}},

        // ---- speeds
        {"zero_speed.json", 1, {"level 1: BALL: MIN_BALL_SPEED must be above 0, is 0"}},
        {"speed_as_word.json", 1,
         {"level 1: BALL: MAX_BALL_SPEED must be above 0, is \"fast\"",
          "level 1: BALL: MIN_BALL_SPEED 1.3 is above MAX_BALL_SPEED \"fast\""}},
        {"min_above_max.json", 1, {"level 1: BALL: MIN_BALL_SPEED 3 is above MAX_BALL_SPEED 2"}},
        {"negative_speed_factor.json", 0,
         {"warning: level 1: BALL: BALL_SPEED_MULT_FACTOR -0.1 is negative: the balls never speed up"}},
        // Too fast to be caught, or so slow a game never seems to end.
        {"too_fast.json", 1,
         {"level 1: BALL: a top speed of 14 lets a ball cross the ring between two frames, where it cannot be caught "
          "(at most 10)"}},
        {"too_slow.json", 1,
         {"level 1: BALL: MIN_BALL_SPEED 0.001 is too slow: a ball needs 45 seconds or more to reach the ring (at "
          "least 0.1)"}},
        {"ball_not_object.json", 0, {"warning: level 1: BALL: not an object; the default speeds apply"}},

        // ---- goals
        {"heal_no_coloured_arc.json", 1,
         {"level 1: GOAL_TYPE: FILL_HEALTH cannot be reached: the ring has no coloured arc",
          "level 1: ARCS: no coloured arc", "level 1: ARCS: TYPE_1 has no arc, so its balls can never be caught"}},
        {"heal_two_arcs_one_colour.json", 1,
         {"level 1: GOAL_TYPE: FILL_HEALTH cannot be reached: only the first TYPE_1 arc is ever healed",
          "level 1: GOAL_TYPE: FILL_HEALTH cannot be reached: only the first TYPE_2 arc is ever healed"}},
        {"endless.json", 0, {"warning: level 1: GOAL_SCORE: -1 makes the level endless"}},
        {"no_goal_score.json", 0, {"warning: level 1: GOAL_SCORE: 0: the first ball caught completes the level"}},
        {"goal_score_fraction.json", 0,
         {"warning: level 1: GOAL_SCORE: 250.5 is not a whole number and reads as 0: the first ball caught completes "
          "the level"}},

        // ---- keys the reader ignores because they are misspelt
        {"misspelt_key.json", 0,
         {"warning: level 1: GOAL_SCOR: not a key of a level; ignored",
          "warning: level 1: GOAL_SCORE: 0: the first ball caught completes the level"}},
        {"misspelt_inner_keys.json", 0,
         {"warning: level 1: ARCS: arc 1 has the unknown key HEALTH; ignored",
          "warning: level 1: EMITTERS: entry 1 has the unknown key WEIGHT; ignored",
          "warning: level 1: BALL: unknown key MAX_SPEED; ignored"}},

        // ---- problems of several levels come in level order, each under its own number
        {"problems_in_two_levels.json", 1,
         {"level 1: BALL: MIN_BALL_SPEED must be above 0, is -1", "level 3: ARCS: segment 5 is in two arcs"}},
    };
    return cases;
}

TEST(CheckLevels, EveryBrokenFileGivesExactlyItsLines) {
    for (const BrokenFile& c : BrokenFiles()) {
        const GameRun r = Check(BROKEN / c.file);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.file << "\n" << r.output;
        EXPECT_EQ(TrustLines(BROKEN / c.file, r.output), c.lines) << c.file;
    }
}

// A file put in the folder without a row would never be checked.
TEST(CheckLevels, EveryFileOfTheBrokenFolderHasARow) {
    std::set<std::string> listed;
    for (const BrokenFile& c : BrokenFiles()) listed.insert(c.file);
    for (const auto& entry : fs::directory_iterator(BROKEN))
        if (entry.path().extension() == ".json") {
            EXPECT_TRUE(listed.contains(entry.path().filename().string())) << entry.path();
        }
}

TEST(CheckLevels, TheShippedFilePassesWithOnlyColourVisionWarnings) {
    const fs::path shipped = fs::path(CHROMARING_SOURCE_ASSETS) / "levels.json";
    const GameRun r = Check(shipped);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(TrustLines(shipped, r.output), std::vector<std::string>{});
    // Judged in the colours the game shows: its closest pair, blue and magenta for a protanope, is still
    // under the threshold (which is why the game offers shapes), while red, yellow and green, which the
    // pure primaries ran together, are told apart by a deuteranope.
    bool blueMagenta = false;
    for (const std::string& l : Findings(shipped, r.output)) {
        EXPECT_TRUE(l.starts_with("warning: levels ")) << l;
        blueMagenta |= l.find("blue and magenta are hard to tell apart with protanopia") != std::string::npos;
        for (const char* pair : {"red and yellow", "red and green", "yellow and green"})
            EXPECT_FALSE(l.find(pair) != std::string::npos && l.find("deuteranopia") != std::string::npos) << l;
    }
    EXPECT_TRUE(blueMagenta) << r.output;
}

// A pair of colours colour-blind players confuse is said once for the file, after the other problems, with
// the levels it affects (runs of levels as ranges) and every deficiency that confuses it; --json keeps one
// problem per level and deficiency, for tools.
TEST(CheckLevels, AConfusedPairIsSaidOnceForTheFileWithItsLevels) {
    const std::string blueMagenta = R"({"GOAL_TYPE": "REACH_SCORE", "GOAL_SCORE": 500, "COLOR_SET": [2, 4], "ARCS": )"
                                  R"([{"COLOR_TYPE": "TYPE_1", "SUB_ARCS": [0, 1, 2, 3, 4, 5]}, {"COLOR_TYPE": "TYPE_2", )"
                                  R"("SUB_ARCS": [6, 7, 8, 9, 10, 11]}], "EMITTERS": [{"TYPE": "RANDOM_BALL", "F": 1}]})";
    const std::string redBlueOneSpeedWrong =
        R"({"GOAL_TYPE": "REACH_SCORE", "GOAL_SCORE": 500, "COLOR_SET": [0, 2], "ARCS": )"
        R"([{"COLOR_TYPE": "TYPE_1", "SUB_ARCS": [0, 1, 2, 3, 4, 5]}, {"COLOR_TYPE": "TYPE_2", )"
        R"("SUB_ARCS": [6, 7, 8, 9, 10, 11]}], "EMITTERS": [{"TYPE": "RANDOM_BALL", "F": 1}], "BALL": {"MIN_BALL_SPEED": -1}})";
    const fs::path file = FreshDir("confused-pair") / "levels.json";
    {
        std::ofstream out(file);
        out << "[" << blueMagenta << "," << redBlueOneSpeedWrong << "," << blueMagenta << "," << blueMagenta << ","
            << blueMagenta << "]";
    }
    const GameRun r = Check(file);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    const std::vector<std::string> lines = Findings(file, r.output);
    ASSERT_EQ(lines.size(), 2u) << r.output;
    EXPECT_EQ(lines[0], "level 2: BALL: MIN_BALL_SPEED must be above 0, is -1");
    EXPECT_TRUE(lines[1].starts_with("warning: levels 1, 3-5: COLOR_SET: blue and magenta are hard to tell apart with "
                                     "protanopia (ΔE "))
        << lines[1];
    EXPECT_NE(lines[1].find(") and deuteranopia (ΔE "), std::string::npos) << lines[1];

    const GameRun json = RunGame("--check-levels " + file.string() + " --json");
    int pairProblems = 0;
    for (const std::string& l : Lines(json.output)) {
        std::size_t at = 0;
        while ((at = l.find("blue and magenta are hard to tell apart", at)) != std::string::npos) ++pairProblems, ++at;
    }
    // Four levels, two deficiencies each; "message" and "line" both say it.
    EXPECT_EQ(pairProblems, 4 * 2 * 2) << json.output;
}

TEST(CheckLevels, AFileThatCannotBeReadFails) {
    const fs::path missing = FreshDir("missing") / "nowhere.json";
    const GameRun r = Check(missing);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Lines(r.output), std::vector<std::string>{missing.string() + ": cannot be read"});
}

}  // namespace
}  // namespace cr::levels_test
