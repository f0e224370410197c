// The two options the balance tool plays one level with (--start-level, --stop-after-games) and the
// per-game records it reads from the summary ("games_played"), through the real binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "levels/run_game.h"

namespace cr::levels_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Three easy levels that tell themselves apart by their goals.
constexpr const char* THREE_LEVELS = R"([
 {"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":50,"COLOR_SET":[0,2],
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6,7,8,9,10,11]}],
  "EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}]},
 {"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100,"COLOR_SET":[0,2],
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6,7,8,9,10,11]}],
  "EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}]},
 {"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":150,"COLOR_SET":[0,2],
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6,7,8,9,10,11]}],
  "EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}]}])";

// The colour-1 arc covers all but one segment, and the balls come at the fastest speed a level may have:
// the human-like player cannot turn the one colour-2 segment to a colour-2 ball in time, which meets the
// colour-1 arc instead. The player must lose, and by a colour-2 ball.
constexpr const char* ALMOST_NO_ARC_FOR_THE_SECOND_COLOUR = R"([
 {"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100000,"COLOR_SET":[0,2],
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5,6,7,8,9,10]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[11]}],
  "EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}],"BALL":{"MIN_BALL_SPEED":10,"MAX_BALL_SPEED":10}}])";

// One segment per colour among dead zones; the second ball of every same-colour pair lands on a skull.
constexpr const char* DEAD_ZONES_AROUND = R"([
 {"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100000,"COLOR_SET":[0,2],
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6]},
          {"COLOR_TYPE":"DEAD_ZONE","SUB_ARCS":[1,2,3,4,5]},{"COLOR_TYPE":"DEAD_ZONE","SUB_ARCS":[7,8,9,10,11]}],
  "EMITTERS":[{"TYPE":"TWO_SAME_PARALLEL","F":1}]}])";

// Lone balls never beat the built-in player, two colours side by side do; their balls land while the
// emitter has most likely moved on to a lone ball, so only the pattern that threw the ball is right.
constexpr const char* ONLY_PAIRS_CAN_HURT = R"([
 {"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":1000000,"COLOR_SET":[0,2],
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6,7,8,9,10,11]}],
  "EMITTERS":[{"TYPE":"RANDOM_BALL","F":5},{"TYPE":"TWO_DIFFERENT_PARALLEL","F":1}]}])";

struct Played {
    GameRun run;
    json summary;
};

// The built-in human-like player on one level file; extra options after the file.
Played Play(const std::string& name, const char* levels, const std::string& options) {
    const fs::path dir = FreshDir(name);
    std::ofstream(dir / "levels.json") << levels;
    const fs::path summary = dir / "summary.json";
    Played p;
    p.run = RunGame("--headless --autoplay=human --levels " + (dir / "levels.json").string() + " --data-dir " +
                    (dir / "data").string() + " --summary " + summary.string() + " " + options);
    std::ifstream in(summary);
    if (in) p.summary = json::parse(in, nullptr, false);
    return p;
}

TEST(BalanceRun, StartsAtTheAskedLevelAndStopsWhenItsGameEnds) {
    const Played p = Play("start", THREE_LEVELS, "--seed 4 --start-level 2 --stop-after-games 1 --frames 36000");
    ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
    const json& s = p.summary;
    EXPECT_LT(s.at("frames").get<int>(), 36000) << "the run must stop at the game's end";
    EXPECT_EQ(s.at("games").get<int>(), 1);
    EXPECT_EQ(s.at("level_index").get<int>(), 1) << "stopped on the result, before moving on";
    ASSERT_EQ(s.at("games_played").size(), 1u);
    const json& g = s.at("games_played")[0];
    EXPECT_EQ(g.at("level").get<int>(), 2);
    EXPECT_EQ(g.at("result"), "completed");
    EXPECT_GE(g.at("score").get<int>(), 100);
    EXPECT_GT(g.at("balls").get<int>(), 0);
    EXPECT_FALSE(g.contains("loss"));
    // The play time is the game's own, not the menu's before it: at most the frames of the whole run.
    const double seconds = g.at("seconds").get<double>();
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, s.at("frames").get<double>() / 60.0);
}

TEST(BalanceRun, EveryEndedGameIsListedInOrder) {
    const Played p = Play("several", THREE_LEVELS, "--seed 4 --stop-after-games 3 --frames 36000");
    ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
    const json& games = p.summary.at("games_played");
    ASSERT_EQ(games.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(games[static_cast<std::size_t>(i)].at("level").get<int>(), i + 1);
}

TEST(BalanceRun, TheJumpIsNotSaved) {
    const fs::path dir = FreshDir("notsaved");
    const std::string data = " --data-dir " + (dir / "data").string();
    ASSERT_EQ(RunGame("--headless --frames 60 --start-level 5" + data).exitCode, 0);
    const fs::path summary = dir / "s.json";
    const GameRun second = RunGame("--headless --frames 10 --summary " + summary.string() + data);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    std::ifstream in(summary);
    const json s = json::parse(in);
    EXPECT_EQ(s.at("run").get<int>(), 2) << "the same saves must have been read";
    EXPECT_EQ(s.at("level_index").get<int>(), 0);
}

TEST(BalanceRun, ALostGameNamesTheBlowThatBrokeTheRing) {
    const struct {
        const char* name;
        const char* levels;
        const char* cause;
        const char* pattern;
    } cases[] = {
        {"wrong", ALMOST_NO_ARC_FOR_THE_SECOND_COLOUR, "wrong colour", "RANDOM_BALL"},
        {"deadzone", DEAD_ZONES_AROUND, "dead zone", "TWO_SAME_PARALLEL"},
        {"pairs", ONLY_PAIRS_CAN_HURT, "wrong colour", "TWO_DIFFERENT_PARALLEL"},
    };
    for (const auto& c : cases) {
        const Played p = Play(c.name, c.levels, "--seed 2 --stop-after-games 1 --frames 180000");
        ASSERT_EQ(p.run.exitCode, 0) << c.name << "\n" << p.run.output;
        ASSERT_EQ(p.summary.at("games_played").size(), 1u) << c.name;
        const json& g = p.summary.at("games_played")[0];
        EXPECT_EQ(g.at("result"), "lost") << c.name;
        EXPECT_EQ(p.summary.at("games_lost").get<int>(), 1) << c.name;
        ASSERT_TRUE(g.contains("loss")) << c.name;
        const json& loss = g.at("loss");
        EXPECT_EQ(loss.at("cause"), c.cause) << c.name;
        EXPECT_EQ(loss.value("pattern", ""), c.pattern) << c.name;
        EXPECT_GT(g.at("hits").get<int>(), 0) << c.name;
        if (std::string(c.cause) == "dead zone") {
            EXPECT_GT(g.at("dead_zone_hits").get<int>(), 0) << c.name;
        } else {
            EXPECT_EQ(g.at("dead_zone_hits").get<int>(), 0) << c.name;
        }
    }
    // The arc of one colour is broken by a ball of the other.
    const Played wrong = Play("wrong-colours", ALMOST_NO_ARC_FOR_THE_SECOND_COLOUR, "--seed 3 --stop-after-games 1 --frames 180000");
    const json& loss = wrong.summary.at("games_played")[0].at("loss");
    EXPECT_EQ(loss.at("arc"), "TYPE_1");
    EXPECT_EQ(loss.at("ball"), "TYPE_2");
}

TEST(BalanceRun, BadCountsAreRefused) {
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--start-level 0", "--start-level needs a whole number from 1, not '0'"},
        {"--start-level=two", "--start-level needs a whole number from 1, not 'two'"},
        {"--stop-after-games -1", "--stop-after-games needs a whole number from 1, not '-1'"},
        {"--stop-after-games", "--stop-after-games needs a value"},
    };
    for (const auto& c : cases) {
        const GameRun r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace
}  // namespace cr::levels_test
