/*
 * Feeds small JSON texts to the level reader and compares the level that comes out, or the exact
 * refusal. The first three tests are tables whose rows go through one runner, which builds a
 * single level against a fixed palette and sorts the outcome by exception type. The later tests
 * move outwards: questions asked of a built level, the manager that picks an entry by index, and
 * last the checks of a whole file, which return their findings as text instead of throwing. A
 * level goes on reading the environment it was built with, so each test declares the environment
 * first and lets it outlive the level or manager.
 */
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

// All distinct, so a colour in a result shows which palette index was read: RED is 0, YELLOW 1,
// BLUE 2, GREEN 3.
const Color RED{1, 0, 0, 1};
const Color YELLOW{1, 1, 0, 1};
const Color BLUE{0, 0, 1, 1};
const Color GREEN{0, 1, 0, 1};
const Color DEAD_ZONE_COLOR{0.3f, 0, 0.1f, 1};

// The order here fixes the meaning of every COLOR_SET index in the tables, and index 4 is the
// first one outside. Returned by value, so a test that changes score or health affects no other.
FixedLevelEnvironment Palette() { return FixedLevelEnvironment({RED, YELLOW, BLUE, GREEN}, DEAD_ZONE_COLOR); }

// Start of the message for a name that matches no enumerator; the rejected text follows it. A
// missing name is read as empty text, so there the prefix alone is the whole message. It is
// compared letter for letter and must stay equal to what the reader throws.
const std::string NO_ENUM = "FromString<T> can not find an enum valur for the string: ";

// Which exception a row expects: EnumName is EnumParseError, LevelRead is LevelReadError and
// OutOfRange is std::out_of_range.
enum class Fails { No, EnumName, LevelRead, OutOfRange };

// An aggregate filled in member order. A row that must fail can stop after the message, while a
// row that must read gives Fails::No and an empty message to get as far as its check.
struct ReaderCase {
    const char* name;
    std::string entry;  // one level object of the file
    Fails fails = Fails::No;
    std::string message;  // the exact message, or for LevelRead / OutOfRange a part of it
    // Runs only once the level has been built; left empty, the row tests no more than that the
    // entry reads under its number.
    std::function<void(const Level&)> check = {};
};

// The ASSERT in each branch compares the exception that came with the one expected: an unexpected
// throw fails in its catch, and a missing one fails right after the constructor. An ASSERT leaves
// only this function, so the remaining rows of the table still run. An exception of another type
// passes through and ends the test.
void RunCase(const ReaderCase& c) {
    SCOPED_TRACE(c.name);
    const FixedLevelEnvironment env = Palette();
    // Parsed before the try, so a typing slip in a row's JSON shows up as the parser's own error
    // and is not mistaken for a refusal by the reader.
    const nlohmann::json d = nlohmann::json::parse(c.entry);
    try {
        // The number has no link to the entry. It is handed in so that it can be found again, in
        // levelNum and as "level 7" in the text of a LevelReadError.
        Level level(7, d, env);
        ASSERT_EQ(c.fails, Fails::No) << "read although it should fail";
        EXPECT_EQ(level.levelNum, 7);
        if (c.check) c.check(level);
    } catch (const EnumParseError& e) {
        ASSERT_EQ(c.fails, Fails::EnumName) << e.what();
        // Equality, since the message ends in the rejected text as the file wrote it: "ReachScore"
        // comes back with its own capitals.
        EXPECT_EQ(std::string(e.what()), c.message);
        EXPECT_EQ(e.Argument(), "T");
    } catch (const LevelReadError& e) {
        ASSERT_EQ(c.fails, Fails::LevelRead) << e.what();
        // Only a part is sought, because this message also carries the level number, which the
        // next line looks for separately.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("level 7"), std::string::npos) << e.what();
    } catch (const std::out_of_range& e) {
        ASSERT_EQ(c.fails, Fails::OutOfRange) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

// Only the goal type can make these entries fail. Its value matches in either case but needs its
// underscore, while a score that is not a plain integer quietly becomes 0.
TEST(LevelReader, GoalAndGoalScore) {
    // Neither 250.5 nor 1e3 is rounded or expanded: both give 0. Keys, unlike enumerator names,
    // are case-sensitive, so "goal_score":9 is just another unknown key. A GOAL_TYPE of 0 is
    // turned into the text "0" and looked up as a name, not taken as the first enumerator. The
    // entry 5 has no members at all, so its goal type is the empty name.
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
             // An absent array gives an empty list without complaint; a key that is present but
             // holds something else, even null, is refused, as the rows for ARCS show.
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

// Three outcomes to keep apart: a value that is not an array throws LevelReadError, an integer
// outside the palette throws std::out_of_range, and an element that is no integer reads as 0 and
// passes.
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
             // "5" is text but reads as 5, whereas 6.5 is no integer and becomes segment 0. The
             // next arc lists segment 0 as well, and the reader accepts both.
             EXPECT_EQ(l.arcs[0].subArcs, (std::vector<int>{4, 5, 0}));
             EXPECT_EQ(l.arcs[1].colorType, ColorType::DEAD_ZONE);
             // This arc has no SUB_ARCS key, which is not an error.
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

// Speeds follow two different rules: a missing key takes its default, but a key whose value cannot
// be read gives 0.
TEST(LevelReader, EmittersAndSpeeds) {
    const std::vector<ReaderCase> table = {
        {"patterns in file order",
         R"({"GOAL_TYPE":"REACH_SCORE","EMITTERS":[{"TYPE":"round_trip","F":"3"},{"TYPE":"RANDOM_BALL"}]})",
         Fails::No, "",
         [](const Level& l) {
             // ASSERT rather than EXPECT, since the lines below index the list.
             ASSERT_EQ(l.emitters.size(), 2u);
             EXPECT_EQ(l.emitters[0]->Type(), EmitterType::ROUND_TRIP);
             EXPECT_EQ(l.emitters[0]->Frequency, 3);
             EXPECT_EQ(l.emitters[1]->Type(), EmitterType::RANDOM_BALL);
             // The second pattern has no "F", and a missing weight reads as 0, not 1.
             EXPECT_EQ(l.emitters[1]->Frequency, 0);
         }},
        {"unknown pattern", R"({"GOAL_TYPE":"REACH_SCORE","EMITTERS":[{"TYPE":"SPIRAL","F":1}]})", Fails::EnumName,
         NO_ENUM + "SPIRAL"},
        {"pattern without a type", R"({"GOAL_TYPE":"REACH_SCORE","EMITTERS":[{"F":1}]})", Fails::EnumName, NO_ENUM},
        {"emitters as an object", R"({"GOAL_TYPE":"REACH_SCORE","EMITTERS":{"TYPE":"RANDOM_BALL"}})",
         Fails::LevelRead, "\"EMITTERS\" must be an array"},
        {"no ball object: the single-precision defaults", R"({"GOAL_TYPE":"REACH_SCORE"})", Fails::No, "",
         [](const Level& l) {
             // Compared with float literals on purpose: 1.3f and the double 1.3 are different
             // values, so EXPECT_EQ against 1.3 would fail.
             EXPECT_EQ(l.minBallSpeed, 1.3f);
             EXPECT_EQ(l.maxBallSpeed, 3.0f);
             EXPECT_EQ(l.ballSpeedMultFactor, 0.1f);
         }},
        {"only the maximum", R"({"GOAL_TYPE":"REACH_SCORE","BALL":{"MAX_BALL_SPEED":4}})", Fails::No, "",
         [](const Level& l) {
             // Defaults apply key by key: a BALL object that sets one speed leaves the other two
             // values as they were.
             EXPECT_EQ(l.minBallSpeed, 1.3f);
             EXPECT_EQ(l.maxBallSpeed, 4.0f);
             EXPECT_EQ(l.ballSpeedMultFactor, 0.1f);
         }},
        {"speeds as text, not compared with each other",
         R"({"GOAL_TYPE":"REACH_SCORE","BALL":{"MIN_BALL_SPEED":"5","MAX_BALL_SPEED":"2.5e0",)"
         R"("BALL_SPEED_MULT_FACTOR":"fast"}})",
         Fails::No, "",
         [](const Level& l) {
             // The minimum of 5 stays above the maximum of 2.5; the reader neither swaps nor
             // clamps them.
             EXPECT_EQ(l.minBallSpeed, 5.0f);
             EXPECT_EQ(l.maxBallSpeed, 2.5f);
             // "fast" is present but unreadable, so the result is 0 and not the default of 0.1.
             EXPECT_EQ(l.ballSpeedMultFactor, 0.0f);
         }},
    };
    for (const ReaderCase& c : table) RunCase(c);
}

// A colour goes through two lookups: the type picks a position in COLOR_SET, and the number there
// picks the palette entry. With [2,1], TYPE_1 takes position 0, which holds 2, so BLUE; TYPE_2
// takes position 1, which holds 1, so YELLOW.
TEST(LevelColours, TypesTakeTheirColourSetEntryAndTheDeadZoneTheRingsColour) {
    const FixedLevelEnvironment env = Palette();
    const Level level(1, nlohmann::json::parse(R"({"GOAL_TYPE":"REACH_SCORE","COLOR_SET":[2,1]})"), env);
    // Counts the level's own set, not the four colours of the palette.
    EXPECT_EQ(level.NumOfColors(), 2);
    EXPECT_EQ(level.GetColorForType(ColorType::TYPE_1), BLUE);
    EXPECT_EQ(level.GetColorForType(ColorType::TYPE_2), YELLOW);
    // The dead zone has no place in COLOR_SET; its colour comes straight from the environment.
    EXPECT_EQ(level.GetColorForType(ColorType::DEAD_ZONE), DEAD_ZONE_COLOR);
    // TYPE_3 is a valid type, but this level's set ends after two colours, so the lookup throws
    // instead of falling back to another colour.
    EXPECT_THROW(level.GetColorForType(ColorType::TYPE_3), std::out_of_range);
    EXPECT_THROW(level.GetColorForType(ColorType::UNKNOWN), std::out_of_range);
}

// A score goal ignores health and is met on equality: 99 of 100 is not enough, 100 is, even at
// health 0. A health goal ignores score and needs the full 100. A goal of -1 needs a rule of its
// own, since a plain "score at least goal" would hold at once.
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
        // Set after the level was built, and still seen by it: the level asks the environment at
        // the time of the call and keeps no copy of score or health.
        env.score = c.score;
        env.health = c.health;
        EXPECT_EQ(level.IsLevelCompleted(), c.completed) << c.entry << " score " << c.score << " health " << c.health;
    }
}

// Entry i, counted from 1, has GOAL_SCORE i, so goalScore tells which entry was used whatever
// number the level carries. For n = 2 the scores are 1 and 2.
std::string NumberedLevels(int n) {
    std::string text = "[";
    for (int i = 1; i <= n; ++i)
        text += std::string(i > 1 ? "," : "") + R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":)" + std::to_string(i) + "}";
    return text + "]";
}

// Index 12 lies past the ten entries, so the last one, with goal 10, is used, while the number is
// still index plus one: 13, then 14 after the step.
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
    // Takes a zero-based index: 3 is the fourth entry, built as level 4.
    manager.SetLevel(3);
    EXPECT_EQ(manager.GetLevel()->levelNum, 4);
    // Moves the index first and builds afterwards, so from index 3 it returns the entry at index
    // 4, whose goal is 5.
    EXPECT_EQ(manager.GetNextLevel()->goalScore, 5);
    EXPECT_EQ(manager.level, 4);
    // The number is index plus one, which would overflow int at INT_MAX; the index is therefore
    // held to MAX_LEVEL_INDEX.
    manager.SetLevel(INT_MAX);
    EXPECT_EQ(manager.GetLevel()->levelNum, LevelManager::MAX_LEVEL_INDEX + 1);
}

// An empty array is accepted by the constructor, and the failure comes only when a level is asked
// for. With no entry to read, the goal type is the empty name, hence the bare prefix.
TEST(LevelManagerTest, NoEntryReadsAsAnEmptyGoalName) {
    const FixedLevelEnvironment env = Palette();
    LevelManager empty("[]", 0, env);
    try {
        empty.GetLevel();
        FAIL() << "an empty file has no level";
    } catch (const EnumParseError& e) {
        EXPECT_EQ(std::string(e.what()), NO_ENUM);
    }
    // Only the upper end falls back to an existing entry; an index below 0 does not become the
    // first level.
    LevelManager negative(NumberedLevels(2), -1, env);
    EXPECT_THROW(negative.GetLevel(), EnumParseError);
}

// Here the constructor itself throws, before any level is requested. A trailing comma counts as
// invalid JSON, and a single level object is not taken as a list of one.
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
    // Must live until the manager has read it, as the file is deleted with this object.
    testing::TempFile file(NumberedLevels(3));
    Resources resources(file.Path().parent_path());
    // Maps the resource name to a file whose own name is quite different, so a successful read
    // shows that the override was followed.
    resources.Override("levels", file.Path());
    LevelManager manager(resources, env);
    EXPECT_EQ(manager.LevelCount(), 3);
    EXPECT_EQ(manager.level, 0) << "no saved data: the first level";

    // Replaces the earlier override with a path that does not exist. The message must name the
    // resource, which is what the caller asked for.
    resources.Override("levels", file.Path().string() + ".missing");
    try {
        LevelManager missing(resources, env);
        FAIL() << "a missing level file was read";
    } catch (const LevelReadError& e) {
        EXPECT_NE(std::string(e.what()).find("\"levels\""), std::string::npos) << e.what();
    }
}

// Unlike a manager asked for one level, this check carries on after a broken entry and collects a
// line for each. An empty string means that nothing was found.
TEST(LevelFileCheck, EveryBrokenLevelIsReportedOnItsOwnLine) {
    // Three colours only, which makes index 3 the first one outside.
    const FixedLevelEnvironment env({RED, YELLOW, BLUE}, DEAD_ZONE_COLOR);
    const std::string good = R"({"GOAL_TYPE":"REACH_SCORE","COLOR_SET":[0,1,2]})";
    EXPECT_EQ(LevelReaderProblems("[" + good + "," + good + "]", env), "");

    // Entries 1 and 3 are good, so the report has to skip them and still count them: its lines are
    // for levels 2, 4 and 5.
    const std::string broken = "[" + good + R"(,{"GOAL_TYPE":"REACH"},)" + good +
                               R"(,{"GOAL_TYPE":"REACH_SCORE","COLOR_SET":[3]},{"GOAL_TYPE":"REACH_SCORE","ARCS":1}])";
    const std::string report = LevelReaderProblems(broken, env);
    EXPECT_EQ(report,
              "level 2: " + NO_ENUM + "REACH\n"
              "level 4: \"COLOR_SET\" index 3 is outside the ring's palette of 3 colours\n"
              "level 5: \"ARCS\" must be an array, not number");

    // Problems of the file as a whole carry no level number. An empty list is a problem here,
    // though a manager can be constructed from it.
    EXPECT_NE(LevelReaderProblems("[", env).find("not valid JSON"), std::string::npos);
    EXPECT_EQ(LevelReaderProblems("[]", env), "the level file holds no levels");
}

// A file nested deeper than any level needs is refused before anything recurses over it: copying it, or
// writing a value of it back as text for a message, overflowed the stack at some 80,000 levels.
TEST(LevelFileCheck, AFileNestedTooDeepIsRefusedWhole) {
    const FixedLevelEnvironment env = Palette();
    // Far beyond the limit of 64, and used both as the whole file and inside a field, so the depth
    // has to be found wherever it occurs.
    const std::string deep(100'000, '[');
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"brackets only", deep + std::string(100'000, ']')},
        {"in a goal type", R"([{"GOAL_TYPE":)" + deep + std::string(100'000, ']') + "}]"},
        {"in a goal score", R"([{"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":)" + deep + std::string(100'000, ']') + "}]"},
        {"cut short", deep},
    };
    // All three ways into a level file must give the same words. The text that is cut short is
    // also invalid JSON, but the depth is reported first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LevelReaderProblems(c.text, env), "the level file: nested deeper than 64 levels");
        EXPECT_EQ(ValidateLevelFile(c.text, env), "the level file: nested deeper than 64 levels");
        try {
            LevelManager manager(c.text, 0, env);
            ADD_FAILURE() << "read";
        } catch (const LevelReadError& e) {
            EXPECT_EQ(std::string(e.what()), "the level file: nested deeper than 64 levels");
        }
    }
    // As deep as any level of ours goes, and further, still reads.
    const std::string level = R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":)" + std::string(60, '[') +
                              std::string(60, ']') + "}";
    // The list, the level object and 60 brackets make 62 levels, within the limit of 64. The
    // nested array stands in an integer field and reads as 0, so no problem is reported.
    EXPECT_EQ(LevelReaderProblems("[" + level + "]", env), "");
}

// The game refuses at start what the level check calls an error, so a file that passes the reader but cannot
// be played (an int overflow in the weights, colours beyond the six colour types, a speed at which no game
// ends) never reaches the game. The reader's problems keep its own words; the check's read as --check-levels
// prints them; warnings do not refuse a file.
TEST(LevelFileCheck, TheGameRefusesEveryErrorOfTheCheck) {
    const std::vector<Color> palette = {RED, YELLOW, BLUE, GREEN};
    // Builds a level that is sound except for the pieces passed in, which are raw JSON. Its two
    // arcs cover segments 0 to 11, so a refusal can come only from the colours, weights or speeds
    // of the row. An empty ball text leaves the key out, and the reader's defaults then apply.
    const auto level = [](const std::string& colours, const std::string& emitters, const std::string& ball) {
        return R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100,"COLOR_SET":)" + colours +
               R"(,"ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},)"
               R"({"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6,7,8,9,10,11]}],"EMITTERS":)" + emitters +
               (ball.empty() ? "" : R"(,"BALL":)" + ball) + "}";
    };
    const std::string one = R"([{"TYPE":"RANDOM_BALL","F":1}])";
    // Twice this is 4294967294, which does not fit in an int; the expected message shows the full
    // sum, so the weights have to be added in a wider type.
    const std::string max = std::to_string(INT_MAX);
    // The limits themselves are allowed: weights of 5000 + 5000 = 10000 pass and 5000 + 5001 are
    // refused, and speeds of 0.1 and 10 both pass. One mistake may give several lines: seven
    // colours are reported for their count, and then TYPE_3 and TYPE_4 each for having no arc.
    const struct {
        const char* name;
        std::string file;
        std::string refusal;  // empty: the game plays it
    } cases[] = {
        {"a good level", "[" + level("[0,1]", one, "") + "]", ""},
        {"a level with warnings only (endless, segments in no arc)",
         R"([{"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":-1,"COLOR_SET":[0,1],"ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0]},)"
         R"({"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6]}],"EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}]}])",
         ""},
        {"two weights of 2^31 - 1", "[" + level("[0,1]", R"([{"TYPE":"RANDOM_BALL","F":)" + max +
                                                              R"(},{"TYPE":"RANDOM_GROUP","F":)" + max + "}]", "") + "]",
         "level 1: EMITTERS: the weights add up to 4294967294; at most 10000 (a weight is a share of the draws)"},
        {"one weight of 2^31 - 1", "[" + level("[0,1]", R"([{"TYPE":"RANDOM_BALL","F":)" + max + "}]", "") + "]",
         "level 1: EMITTERS: the weights add up to 2147483647; at most 10000 (a weight is a share of the draws)"},
        {"weights just above the most", "[" + level("[0,1]", R"([{"TYPE":"RANDOM_BALL","F":5000},)"
                                                              R"({"TYPE":"RANDOM_GROUP","F":5001}])", "") + "]",
         "level 1: EMITTERS: the weights add up to 10001; at most 10000 (a weight is a share of the draws)"},
        {"weights at the most", "[" + level("[0,1]", R"([{"TYPE":"RANDOM_BALL","F":5000},)"
                                                      R"({"TYPE":"RANDOM_GROUP","F":5000}])", "") + "]",
         ""},
        {"seven colours", "[" + level("[0,1,2,3,0,1,2]", one, "") + "]",
         "level 1: COLOR_SET: 7 colours; a level has at most 4 (TYPE_1 to TYPE_4)\n"
         "level 1: ARCS: TYPE_3 has no arc, so its balls can never be caught\n"
         "level 1: ARCS: TYPE_4 has no arc, so its balls can never be caught"},
        {"a speed of 0", "[" + level("[0,1]", one, R"({"MIN_BALL_SPEED":0})") + "]",
         "level 1: BALL: MIN_BALL_SPEED must be above 0, is 0"},
        {"a speed far too slow", "[" + level("[0,1]", one, R"({"MIN_BALL_SPEED":1e-30})") + "]",
         "level 1: BALL: MIN_BALL_SPEED 1e-30 is too slow: a ball needs 45 seconds or more to reach the ring (at "
         "least 0.1)"},
        {"the slowest speed", "[" + level("[0,1]", one, R"({"MIN_BALL_SPEED":0.1})") + "]", ""},
        {"the fastest speed", "[" + level("[0,1]", one, R"({"MIN_BALL_SPEED":10,"MAX_BALL_SPEED":10})") + "]", ""},
        {"a speed of 10^30", "[" + level("[0,1]", one, R"({"MAX_BALL_SPEED":1e30})") + "]",
         "level 1: BALL: a top speed of 1e+30 lets a ball cross the ring between two frames, where it cannot be "
         "caught (at most 10)"},
        {"the reader's words beside the check's",
         "[" + level("[0,1]", one, R"({"MIN_BALL_SPEED":-1})") + R"(,{"GOAL_TYPE":"REACH_SCOR"}])",
         "level 1: BALL: MIN_BALL_SPEED must be above 0, is -1\n"
         "level 2: " + NO_ENUM + "REACH_SCOR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole text is compared, so a stray warning or an extra line fails the row just as a
        // missing error does.
        EXPECT_EQ(ValidateLevelFile(c.file, palette, DEAD_ZONE_COLOR), c.refusal);
    }
}

}  // namespace
}  // namespace cr
