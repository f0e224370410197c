#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "balls/emitter_strategy.h"
#include "game/enum_utils.h"
#include "game/level.h"
#include "game/level_environment.h"
#include "game/level_manager.h"
#include "game_test_scene.h"
#include "platform/resources.h"

namespace cr {
namespace {

const Color RED{1, 0, 0, 1};
const Color YELLOW{1, 1, 0, 1};
const Color BLUE{0, 0, 1, 1};
const Color GREEN{0, 1, 0, 1};
const Color DEAD_ZONE_COLOR{0.3f, 0, 0.1f, 1};

FixedLevelEnvironment Palette() { return FixedLevelEnvironment({RED, YELLOW, BLUE, GREEN}, DEAD_ZONE_COLOR); }

const std::string NO_ENUM = "FromString<T> can not find an enum valur for the string: ";

enum class Fails { No, EnumName, LevelRead, OutOfRange };

struct ReaderCase {
    const char* name;
    std::string entry;  // one level object of the file
    Fails fails = Fails::No;
    std::string message;  // the exact message, or for LevelRead / OutOfRange a part of it
    std::function<void(const Level&)> check = {};
};

void RunCase(const ReaderCase& c) {
    SCOPED_TRACE(c.name);
    const FixedLevelEnvironment env = Palette();
    const nlohmann::json d = nlohmann::json::parse(c.entry);
    try {
        Level level(7, d, env);
        ASSERT_EQ(c.fails, Fails::No) << "read although it should fail";
        EXPECT_EQ(level.levelNum, 7);
        if (c.check) c.check(level);
    } catch (const EnumParseError& e) {
        ASSERT_EQ(c.fails, Fails::EnumName) << e.what();
        EXPECT_EQ(std::string(e.what()), c.message);
        EXPECT_EQ(e.Argument(), "T");
    } catch (const LevelReadError& e) {
        ASSERT_EQ(c.fails, Fails::LevelRead) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("level 7"), std::string::npos) << e.what();
    } catch (const std::out_of_range& e) {
        ASSERT_EQ(c.fails, Fails::OutOfRange) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

TEST(LevelReader, GoalAndGoalScore) {
    const std::vector<ReaderCase> table = {
        {"lower case goal", R"({"GOAL_TYPE":"reach_score","GOAL_SCORE":500})", Fails::No, "",
         [](const Level& l) {
             EXPECT_EQ(l.goal, GoalType::REACH_SCORE);
             EXPECT_EQ(l.goalScore, 500);
         }},
        {"mixed case goal", R"({"GOAL_TYPE":"Fill_Health"})", Fails::No, "",
         [](const Level& l) { EXPECT_EQ(l.goal, GoalType::FILL_HEALTH); }},
        {"goal score as a string", R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":"250"})", Fails::No, "",
         [](const Level& l) { EXPECT_EQ(l.goalScore, 250); }},
        {"goal score with a fraction", R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":250.5})", Fails::No, "",
         [](const Level& l) { EXPECT_EQ(l.goalScore, 0); }},
        {"goal score with an exponent", R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":1e3})", Fails::No, "",
         [](const Level& l) { EXPECT_EQ(l.goalScore, 0); }},
        {"endless level", R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":-1})", Fails::No, "",
         [](const Level& l) { EXPECT_EQ(l.goalScore, -1); }},
        {"no goal score, and everything else absent", R"({"GOAL_TYPE":"REACH_SCORE"})", Fails::No, "",
         [](const Level& l) {
             EXPECT_EQ(l.goalScore, 0);
             EXPECT_TRUE(l.colorSet.empty());
             EXPECT_TRUE(l.arcs.empty());
             EXPECT_TRUE(l.emitters.empty());
         }},
        {"unknown keys are ignored", R"({"GOAL_TYPE":"REACH_SCORE","NAME":"x","goal_score":9})", Fails::No, "",
         [](const Level& l) { EXPECT_EQ(l.goalScore, 0); }},
        {"goal without its underscore", R"({"GOAL_TYPE":"ReachScore"})", Fails::EnumName, NO_ENUM + "ReachScore"},
        {"no goal type", R"({"GOAL_SCORE":10})", Fails::EnumName, NO_ENUM},
        {"goal type as a number", R"({"GOAL_TYPE":0})", Fails::EnumName, NO_ENUM + "0"},
        {"an entry that is no object", R"(5)", Fails::EnumName, NO_ENUM},
    };
    for (const ReaderCase& c : table) RunCase(c);
}

TEST(LevelReader, ColourSetArcsAndTheirArrays) {
    const std::vector<ReaderCase> table = {
        {"colour set in file order, indices as text too", R"({"GOAL_TYPE":"REACH_SCORE","COLOR_SET":[3,"0",2]})",
         Fails::No, "",
         [](const Level& l) { EXPECT_EQ(l.colorSet, (std::vector<Color>{GREEN, RED, BLUE})); }},
        {"colour index beyond the palette", R"({"GOAL_TYPE":"REACH_SCORE","COLOR_SET":[0,4]})", Fails::OutOfRange,
         "index 4 is outside the ring's palette of 4"},
        {"negative colour index", R"({"GOAL_TYPE":"REACH_SCORE","COLOR_SET":[-1]})", Fails::OutOfRange, "index -1"},
        // An index that does not read as an integer reads as 0, the first palette entry.
        {"colour index with a fraction", R"({"GOAL_TYPE":"REACH_SCORE","COLOR_SET":[1.5]})", Fails::No, "",
         [](const Level& l) { EXPECT_EQ(l.colorSet, (std::vector<Color>{RED})); }},
        {"colour set as a number", R"({"GOAL_TYPE":"REACH_SCORE","COLOR_SET":2})", Fails::LevelRead,
         "\"COLOR_SET\" must be an array"},
        {"arcs as an object", R"({"GOAL_TYPE":"REACH_SCORE","ARCS":{"COLOR_TYPE":"TYPE_1"}})", Fails::LevelRead,
         "\"ARCS\" must be an array"},
        {"arcs as null", R"({"GOAL_TYPE":"REACH_SCORE","ARCS":null})", Fails::LevelRead, "\"ARCS\" must be an array"},
        {"arcs in ring order",
         R"({"GOAL_TYPE":"REACH_SCORE","ARCS":[{"COLOR_TYPE":"type_2","SUB_ARCS":[4,"5",6.5]},)"
         R"({"COLOR_TYPE":"DEAD_ZONE","SUB_ARCS":[0]},{"COLOR_TYPE":"TYPE_1"}]})",
         Fails::No, "",
         [](const Level& l) {
             ASSERT_EQ(l.arcs.size(), 3u);
             EXPECT_EQ(l.arcs[0].colorType, ColorType::TYPE_2);
             EXPECT_EQ(l.arcs[0].subArcs, (std::vector<int>{4, 5, 0}));
             EXPECT_EQ(l.arcs[1].colorType, ColorType::DEAD_ZONE);
             EXPECT_TRUE(l.arcs[2].subArcs.empty());
         }},
        {"arc without a colour type", R"({"GOAL_TYPE":"REACH_SCORE","ARCS":[{"SUB_ARCS":[1]}]})", Fails::EnumName,
         NO_ENUM},
        {"arc of an unknown colour", R"({"GOAL_TYPE":"REACH_SCORE","ARCS":[{"COLOR_TYPE":"TYPE_5"}]})",
         Fails::EnumName, NO_ENUM + "TYPE_5"},
        {"segments as a number", R"({"GOAL_TYPE":"REACH_SCORE","ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":3}]})",
         Fails::LevelRead, "\"SUB_ARCS\" must be an array"},
    };
    for (const ReaderCase& c : table) RunCase(c);
}

TEST(LevelReader, EmittersAndSpeeds) {
    const std::vector<ReaderCase> table = {
        {"patterns in file order",
         R"({"GOAL_TYPE":"REACH_SCORE","EMITTERS":[{"TYPE":"round_trip","F":"3"},{"TYPE":"RANDOM_BALL"}]})",
         Fails::No, "",
         [](const Level& l) {
             ASSERT_EQ(l.emitters.size(), 2u);
             EXPECT_EQ(l.emitters[0]->Type(), EmitterType::ROUND_TRIP);
             EXPECT_EQ(l.emitters[0]->Frequency, 3);
             EXPECT_EQ(l.emitters[1]->Type(), EmitterType::RANDOM_BALL);
             EXPECT_EQ(l.emitters[1]->Frequency, 0);
         }},
        {"unknown pattern", R"({"GOAL_TYPE":"REACH_SCORE","EMITTERS":[{"TYPE":"SPIRAL","F":1}]})", Fails::EnumName,
         NO_ENUM + "SPIRAL"},
        {"pattern without a type", R"({"GOAL_TYPE":"REACH_SCORE","EMITTERS":[{"F":1}]})", Fails::EnumName, NO_ENUM},
        {"emitters as an object", R"({"GOAL_TYPE":"REACH_SCORE","EMITTERS":{"TYPE":"RANDOM_BALL"}})",
         Fails::LevelRead, "\"EMITTERS\" must be an array"},
        {"no ball object: the single-precision defaults", R"({"GOAL_TYPE":"REACH_SCORE"})", Fails::No, "",
         [](const Level& l) {
             EXPECT_EQ(l.minBallSpeed, 1.3f);
             EXPECT_EQ(l.maxBallSpeed, 3.0f);
             EXPECT_EQ(l.ballSpeedMultFactor, 0.1f);
         }},
        {"only the maximum", R"({"GOAL_TYPE":"REACH_SCORE","BALL":{"MAX_BALL_SPEED":4}})", Fails::No, "",
         [](const Level& l) {
             EXPECT_EQ(l.minBallSpeed, 1.3f);
             EXPECT_EQ(l.maxBallSpeed, 4.0f);
             EXPECT_EQ(l.ballSpeedMultFactor, 0.1f);
         }},
        {"speeds as text, not compared with each other",
         R"({"GOAL_TYPE":"REACH_SCORE","BALL":{"MIN_BALL_SPEED":"5","MAX_BALL_SPEED":"2.5e0",)"
         R"("BALL_SPEED_MULT_FACTOR":"fast"}})",
         Fails::No, "",
         [](const Level& l) {
             EXPECT_EQ(l.minBallSpeed, 5.0f);
             EXPECT_EQ(l.maxBallSpeed, 2.5f);
             EXPECT_EQ(l.ballSpeedMultFactor, 0.0f);
         }},
    };
    for (const ReaderCase& c : table) RunCase(c);
}

TEST(LevelColours, TypesTakeTheirColourSetEntryAndTheDeadZoneTheRingsColour) {
    const FixedLevelEnvironment env = Palette();
    const Level level(1, nlohmann::json::parse(R"({"GOAL_TYPE":"REACH_SCORE","COLOR_SET":[2,1]})"), env);
    EXPECT_EQ(level.NumOfColors(), 2);
    EXPECT_EQ(level.GetColorForType(ColorType::TYPE_1), BLUE);
    EXPECT_EQ(level.GetColorForType(ColorType::TYPE_2), YELLOW);
    EXPECT_EQ(level.GetColorForType(ColorType::DEAD_ZONE), DEAD_ZONE_COLOR);
    EXPECT_THROW(level.GetColorForType(ColorType::TYPE_3), std::out_of_range);
    EXPECT_THROW(level.GetColorForType(ColorType::UNKNOWN), std::out_of_range);
}

TEST(LevelGoal, CompletionFollowsScoreOrRingHealth) {
    struct Case {
        const char* entry;
        int score;
        int health;
        bool completed;
    };
    const std::vector<Case> table = {
        {R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100})", 99, 100, false},
        {R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100})", 100, 0, true},
        {R"({"GOAL_TYPE":"REACH_SCORE"})", 0, 0, true},  // goal 0: the first ball completes it
        {R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":-1})", INT_MAX, 100, false},
        {R"({"GOAL_TYPE":"FILL_HEALTH","GOAL_SCORE":10})", 1000, 99, false},
        {R"({"GOAL_TYPE":"FILL_HEALTH"})", 0, 100, true},
    };
    for (const Case& c : table) {
        FixedLevelEnvironment env = Palette();
        const Level level(1, nlohmann::json::parse(c.entry), env);
        env.score = c.score;
        env.health = c.health;
        EXPECT_EQ(level.IsLevelCompleted(), c.completed) << c.entry << " score " << c.score << " health " << c.health;
    }
}

std::string NumberedLevels(int n) {
    std::string text = "[";
    for (int i = 1; i <= n; ++i)
        text += std::string(i > 1 ? "," : "") + R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":)" + std::to_string(i) + "}";
    return text + "]";
}

TEST(LevelManagerTest, PastTheLastEntryTheLastDefinitionIsBuiltUnderTheRisingNumber) {
    const FixedLevelEnvironment env = Palette();
    LevelManager manager(NumberedLevels(10), 12, env);
    auto level = manager.GetLevel();
    EXPECT_EQ(level->levelNum, 13);
    EXPECT_EQ(level->goalScore, 10);
    level = manager.GetNextLevel();
    EXPECT_EQ(level->levelNum, 14);
    EXPECT_EQ(level->goalScore, 10);
}

TEST(LevelManagerTest, SetLevelJumpsWithoutSavingAndGetNextLevelMovesOne) {
    const FixedLevelEnvironment env = Palette();
    LevelManager manager(NumberedLevels(10), 0, env);
    EXPECT_EQ(manager.GetLevel()->goalScore, 1);
    manager.SetLevel(3);
    EXPECT_EQ(manager.GetLevel()->levelNum, 4);
    EXPECT_EQ(manager.GetNextLevel()->goalScore, 5);
    EXPECT_EQ(manager.level, 4);
    manager.SetLevel(INT_MAX);
    EXPECT_EQ(manager.GetLevel()->levelNum, LevelManager::MAX_LEVEL_INDEX + 1);
}

TEST(LevelManagerTest, NoEntryReadsAsAnEmptyGoalName) {
    const FixedLevelEnvironment env = Palette();
    LevelManager empty("[]", 0, env);
    try {
        empty.GetLevel();
        FAIL() << "an empty file has no level";
    } catch (const EnumParseError& e) {
        EXPECT_EQ(std::string(e.what()), NO_ENUM);
    }
    LevelManager negative(NumberedLevels(2), -1, env);
    EXPECT_THROW(negative.GetLevel(), EnumParseError);
}

TEST(LevelManagerTest, AFileThatIsNotAJsonArrayCannotBeRead) {
    const FixedLevelEnvironment env = Palette();
    const std::vector<std::pair<const char*, const char*>> table = {
        {"", "not valid JSON"},
        {"[{\"GOAL_TYPE\":\"REACH_SCORE\"},]", "not valid JSON"},
        {"{\"GOAL_TYPE\":\"REACH_SCORE\"}", "must hold an array of levels, not object"},
        {"42", "must hold an array of levels, not number"},
    };
    for (const auto& [text, part] : table) {
        try {
            LevelManager manager(text, 0, env);
            ADD_FAILURE() << "read: " << text;
        } catch (const LevelReadError& e) {
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    }
}

TEST(LevelManagerTest, TheLevelResourceIsReadByName) {
    const FixedLevelEnvironment env = Palette();
    testing::TempFile file(NumberedLevels(3));
    Resources resources(file.Path().parent_path());
    resources.Override("levels", file.Path());
    LevelManager manager(resources, env);
    EXPECT_EQ(manager.LevelCount(), 3);
    EXPECT_EQ(manager.level, 0) << "no saved data: the first level";

    resources.Override("levels", file.Path().string() + ".missing");
    try {
        LevelManager missing(resources, env);
        FAIL() << "a missing level file was read";
    } catch (const LevelReadError& e) {
        EXPECT_NE(std::string(e.what()).find("\"levels\""), std::string::npos) << e.what();
    }
}

TEST(LevelFileCheck, EveryBrokenLevelIsReportedOnItsOwnLine) {
    const std::vector<Color> palette = {RED, YELLOW, BLUE};
    const std::string good = R"({"GOAL_TYPE":"REACH_SCORE","COLOR_SET":[0,1,2]})";
    EXPECT_EQ(ValidateLevelFile("[" + good + "," + good + "]", palette, DEAD_ZONE_COLOR), "");

    const std::string broken = "[" + good + R"(,{"GOAL_TYPE":"REACH"},)" + good +
                               R"(,{"GOAL_TYPE":"REACH_SCORE","COLOR_SET":[3]},{"GOAL_TYPE":"REACH_SCORE","ARCS":1}])";
    const std::string report = ValidateLevelFile(broken, palette, DEAD_ZONE_COLOR);
    EXPECT_EQ(report,
              "level 2: " + NO_ENUM + "REACH\n"
              "level 4: \"COLOR_SET\" index 3 is outside the ring's palette of 3 colours\n"
              "level 5: \"ARCS\" must be an array, not number");

    EXPECT_NE(ValidateLevelFile("[", palette, DEAD_ZONE_COLOR).find("not valid JSON"), std::string::npos);
    EXPECT_EQ(ValidateLevelFile("[]", palette, DEAD_ZONE_COLOR), "the level file holds no levels");
}

}  // namespace
}  // namespace cr
