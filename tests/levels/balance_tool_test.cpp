// tools/balance describes each level as the game reads it (through `--check-levels --json`), not from a
// reading of its own: a weight the game reads as 0 is no pattern in play, and a weight in words is no
// reason to stop. A file the game refuses is refused in the reader's words before any game is played.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "levels/run_game.h"

namespace cr::levels_test {
namespace {

namespace fs = std::filesystem;

const fs::path TOOL = fs::path(CHROMARING_SOURCE_ASSETS).parent_path() / "tools" / "balance";

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

ToolRun Balance(const fs::path& levels, const fs::path& out, const std::string& options) {
    const std::string cmd = "python3 " + TOOL.string() + " " + levels.string() + " --binary " + CHROMARING_BINARY +
                            " -o " + out.string() + " " + options + " 2>&1";
    ToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// balance.csv as one map per row, by column name (no field of ours holds a comma).
std::vector<std::map<std::string, std::string>> Rows(const fs::path& csv) {
    std::ifstream in(csv);
    std::string line;
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;
    auto split = [](const std::string& l) {
        std::vector<std::string> cells;
        std::stringstream s(l);
        for (std::string c; std::getline(s, c, ',');) cells.push_back(c);
        if (!l.empty() && l.back() == ',') cells.emplace_back();
        return cells;
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (header.empty()) {
            header = split(line);
            continue;
        }
        const auto cells = split(line);
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

bool HavePython() { return std::system("python3 -c pass > /dev/null 2>&1") == 0; }

// A short level of two colours with these emitters.
std::string LevelWith(const std::string& emitters) {
    return R"([{"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":50,"COLOR_SET":[0,2],
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6,7,8,9,10,11]}],
  "EMITTERS":[)" + emitters + "]}]";
}

TEST(BalanceTool, PatternsInPlayAreTheOnesTheGameDraws) {
    if (!HavePython()) GTEST_SKIP() << "no python3 to run tools/balance with";
    // Beside the pattern that plays, one whose weight the game reads as 0.
    const struct {
        const char* name;
        const char* emitters;
    } cases[] = {
        {"fraction", R"({"TYPE":"RANDOM_BALL","F":1},{"TYPE":"TWO_SAME_PARALLEL","F":1.5})"},
        {"words", R"({"TYPE":"RANDOM_GROUP","F":"often"},{"TYPE":"RANDOM_BALL","F":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = FreshDir(std::string("balance-") + c.name);
        std::ofstream(dir / "levels.json") << LevelWith(c.emitters);
        const ToolRun r = Balance(dir / "levels.json", dir / "report", "-n 1 --max-seconds 120");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto rows = Rows(dir / "report" / "balance.csv");
        ASSERT_EQ(rows.size(), 1u) << r.output;
        const auto& row = rows[0];
        EXPECT_EQ(row.at("patterns"), "RANDOM_BALL");
        EXPECT_EQ(row.at("goal"), "50");
        EXPECT_EQ(row.at("colours"), "2");
        EXPECT_EQ(row.at("min_speed"), "1.3") << "the default speed";
        EXPECT_EQ(row.at("max_speed"), "3.0");
        EXPECT_EQ(row.at("errors"), "0") << "the game played the level";
        EXPECT_EQ(row.at("completed"), "1") << r.output;
    }
}

// The game refuses at start a file with any error of the level check, so the tool refuses it before any game,
// in the game's words: the reader's for a level it cannot read, the check's for one it cannot play.
TEST(BalanceTool, AFileTheGameRefusesIsRefusedInTheGamesWords) {
    if (!HavePython()) GTEST_SKIP() << "no python3 to run tools/balance with";
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"unknown_goal.json", "level 2: GOAL_TYPE: FromString<T> can not find an enum valur for the string: REACH_SCOR"},
        {"too_fast.json", "level 1: BALL: a top speed of 14 lets a ball cross the ring between two frames"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path dir = FreshDir("balance-refused");
        const ToolRun r = Balance(fs::path(CHROMARING_TEST_DATA) / "levels" / c.file, dir / "report", "-n 1");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("the game cannot use"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Traceback"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir / "report" / "games.jsonl")) << "no game is played";
    }
}

// Bad arguments get one clear line and exit code 2 before any game is played: no Python traceback, and no
// report (-n 0 used to write an empty one and exit 0).
TEST(BalanceTool, BadArgumentsAreRefusedWithoutATraceback) {
    if (!HavePython()) GTEST_SKIP() << "no python3 to run tools/balance with";
    const fs::path dir = FreshDir("balance-arguments");
    const fs::path good = dir / "levels.json", deep = dir / "deep.json";
    std::ofstream(good) << LevelWith(R"({"TYPE":"RANDOM_BALL","F":1})");
    std::ofstream(deep) << "[{\"GOAL_TYPE\":" << std::string(80'000, '[') << std::string(80'000, ']') << "}]";
    const struct {
        fs::path levels;
        const char* options;
        const char* says;
    } cases[] = {
        {good, "--levels 5-1", "balance: --levels takes level numbers and rising ranges such as 1-5,9; '5-1' is not one"},
        {good, "--levels x", "'x' is not one"},
        {good, "--levels 2", "balance: the file has levels 1 to 1, not 2"},
        {good, "-j 0", "argument -j/--jobs: needs a whole number from 1, not 0"},
        {good, "-n 0", "argument -n/--tries: needs a whole number from 1, not 0"},
        {good, "-n many", "argument -n/--tries: needs a whole number, not 'many'"},
        {good, "--max-seconds 0", "argument --max-seconds: needs a whole number from 1 to 16666636, not 0"},
        {dir / "missing.json", "", "balance: no level file at"},
        {deep, "", "nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels.filename().string() + " " + c.options);
        fs::remove_all(dir / "report");
        const ToolRun r = Balance(c.levels, dir / "report", c.options);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Traceback"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir / "report" / "balance.csv")) << "no report";
    }
}

// Three levels: an easy one, one no player can win (four colours, two dead zones, balls at nine units a
// second), and the easy one again.
std::string SpikeLevels() {
    const std::string easy = R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":50,"COLOR_SET":[0,2],
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6,7,8,9,10,11]}],
  "EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}]})";
    const std::string hard = R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":5000,"COLOR_SET":[0,1,2,3],
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[3,4]},
          {"COLOR_TYPE":"TYPE_3","SUB_ARCS":[6,7]},{"COLOR_TYPE":"TYPE_4","SUB_ARCS":[9,10]},
          {"COLOR_TYPE":"DEAD_ZONE","SUB_ARCS":[2,5]},{"COLOR_TYPE":"DEAD_ZONE","SUB_ARCS":[8,11]}],
  "EMITTERS":[{"TYPE":"FOUR_DIFFERENT_PARALLEL","F":1}],
  "BALL":{"MIN_BALL_SPEED":9,"MAX_BALL_SPEED":10,"BALL_SPEED_MULT_FACTOR":0.1}})";
    return "[" + easy + "," + hard + "," + easy + "]";
}

TEST(BalanceTool, FlagsALevelFarHarderOrEasierThanTheOneBefore) {
    if (!HavePython()) GTEST_SKIP() << "no python3 to run tools/balance with";
    const fs::path dir = FreshDir("balance-spike");
    std::ofstream(dir / "levels.json") << SpikeLevels();
    const ToolRun r = Balance(dir / "levels.json", dir / "report", "-n 4 --profile expert --max-seconds 120");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto rows = Rows(dir / "report" / "balance.csv");
    ASSERT_EQ(rows.size(), 3u) << r.output;
    const char* flags[] = {"", "spike", "dip"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const auto& row = rows[i];
        EXPECT_EQ(row.at("profile"), "expert");
        EXPECT_EQ(row.at("flag"), flags[i]) << r.output;
        const double low = std::stod(row.at("completion_low")), rate = std::stod(row.at("completion_rate")),
                     high = std::stod(row.at("completion_high"));
        EXPECT_LE(low, rate);
        EXPECT_LE(rate, high);
        EXPECT_LT(high - low, 0.6) << "four games still bound the rate";
    }
    // What broke the ring on the hard level: the cause, the ball's colour and its pattern.
    EXPECT_NE(rows[1].at("common_loss").find(" ball / FOUR_DIFFERENT_PARALLEL"), std::string::npos)
        << rows[1].at("common_loss");
    EXPECT_EQ(rows[1].at("completed"), "0");
    // The chart, drawn by matplotlib.
    std::ifstream png(dir / "report" / "balance.png", std::ios::binary);
    char sig[8] = {};
    png.read(sig, 8);
    EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::ifstream svg(dir / "report" / "balance.svg");
    const std::string svgText((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_NE(svgText.find("matplotlib"), std::string::npos);
}

TEST(BalanceTool, EveryProfilePlaysTheSameSeedsInOneReport) {
    if (!HavePython()) GTEST_SKIP() << "no python3 to run tools/balance with";
    const fs::path dir = FreshDir("balance-profiles");
    std::ofstream(dir / "levels.json") << LevelWith(R"({"TYPE":"RANDOM_BALL","F":1})");
    const ToolRun r = Balance(dir / "levels.json", dir / "report", "-n 2 --profile all --max-seconds 120");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto rows = Rows(dir / "report" / "balance.csv");
    ASSERT_EQ(rows.size(), 3u) << r.output;
    EXPECT_EQ(rows[0].at("profile"), "beginner");
    EXPECT_EQ(rows[1].at("profile"), "casual");
    EXPECT_EQ(rows[2].at("profile"), "expert");
    std::ifstream games(dir / "report" / "games.jsonl");
    std::map<std::string, std::vector<std::string>> seeds;
    for (std::string line; std::getline(games, line);) {
        const auto j = nlohmann::json::parse(line);
        seeds[j.at("profile").get<std::string>()].push_back(std::to_string(j.at("seed").get<long long>()));
    }
    ASSERT_EQ(seeds.size(), 3u);
    EXPECT_EQ(seeds["beginner"], seeds["expert"]);
    EXPECT_EQ(seeds["casual"], seeds["expert"]);
    EXPECT_NE(r.output.find("games/s"), std::string::npos) << r.output;
}

// The 95 % Wilson score interval (no continuity correction) against the worked examples of Newcombe
// (1998), "Two-sided confidence intervals for the single proportion", Stat. Med. 17 (the score method).
TEST(BalanceTool, WilsonIntervalMatchesThePublishedTable) {
    if (!HavePython()) GTEST_SKIP() << "no python3 to run tools/balance with";
    const struct {
        int k, n;
        double low, high;
    } cases[] = {
        {81, 263, 0.2553, 0.3662}, {15, 148, 0.0624, 0.1605}, {0, 20, 0.0, 0.1611},
        {1, 29, 0.0061, 0.1718},   {29, 29, 0.8830, 1.0},
    };
    std::string calls;
    for (const auto& c : cases) calls += "print('%.4f %.4f' % m.wilson(" + std::to_string(c.k) + "," + std::to_string(c.n) + "));";
    const std::string cmd = "python3 -c \"import importlib.util as u, importlib.machinery as mm; "
                            "l = mm.SourceFileLoader('balance', '" + TOOL.string() + "'); "
                            "s = u.spec_from_loader('balance', l); m = u.module_from_spec(s); l.exec_module(m); " +
                            calls + "\" 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    std::istringstream lines(out);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + "/" + std::to_string(c.n));
        double low = -1, high = -1;
        ASSERT_TRUE(lines >> low >> high) << out;
        EXPECT_NEAR(low, c.low, 0.00006);
        EXPECT_NEAR(high, c.high, 0.00006);
    }
}

}  // namespace
}  // namespace cr::levels_test
