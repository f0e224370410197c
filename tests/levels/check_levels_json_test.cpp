// `chromaring --check-levels FILE --json` as tools read it: the levels as the game's reader reads them,
// with the same problems and exit code as the plain check, through the real binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/run_game.h"

namespace cr::levels_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Checked {
    GameRun run;
    json report;  // discarded when the output is not one JSON document
};

Checked CheckJson(const fs::path& file) {
    Checked c;
    c.run = RunGame("--check-levels " + file.string() + " --json");
    c.report = json::parse(c.run.output, nullptr, false);
    return c;
}

// The lines of the JSON: the file's problems, then each level's.
std::vector<std::string> LinesOf(const json& report) {
    std::vector<std::string> out;
    for (const json& p : report.at("problems")) out.push_back(p.at("line"));
    for (const json& level : report.at("levels"))
        for (const json& p : level.at("problems")) out.push_back(p.at("line"));
    return out;
}

// The levels a line of the plain check is about: "warning: levels 3, 5-7: ..." is 3, 5, 6 and 7.
std::set<int> LevelsOfLine(const std::string& line) {
    std::set<int> out;
    std::size_t at = line.find("level");
    if (at == std::string::npos) return out;
    at = line.find(' ', at) + 1;
    const std::string list = line.substr(at, line.find(": ", at) - at);
    std::stringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        const std::size_t dash = item.find('-');
        const int first = std::stoi(item.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
        for (int n = first; n <= last; ++n) out.insert(n);
    }
    return out;
}

fs::path Write(const std::string& name, const std::string& text) {
    const fs::path file = FreshDir(name) / "levels.json";
    std::ofstream(file) << text;
    return file;
}

// Every file the plain check has an answer for, the shipped one among them.
std::vector<fs::path> LevelFiles() {
    std::vector<fs::path> files{fs::path(CHROMARING_SOURCE_ASSETS) / "levels.json"};
    for (const auto& entry : fs::directory_iterator(fs::path(CHROMARING_TEST_DATA) / "levels"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    return files;
}

TEST(CheckLevelsJson, SaysWhatThePlainCheckSaysForEveryFile) {
    for (const fs::path& file : LevelFiles()) {
        const GameRun plain = RunGame("--check-levels " + file.string());
        const Checked c = CheckJson(file);
        ASSERT_TRUE(c.report.is_object()) << file << "\n" << c.run.output;
        EXPECT_EQ(c.run.exitCode, plain.exitCode) << file;
        EXPECT_EQ(c.report.at("usable").get<bool>(), plain.exitCode == 0) << file;
        // The plain check names the file on each line and says each colour pair once for all its levels
        // and deficiencies, after the rest; the JSON keeps every one of them on its own.
        const std::string named = file.string() + ": ";
        std::vector<std::string> jsonRest, plainRest, plainPairs;
        for (const std::string& l : LinesOf(c.report))
            if (l.find("hard to tell apart") == std::string::npos) jsonRest.push_back(l);
        for (const std::string& l : Lines(plain.output)) {
            const std::string line = l.starts_with(named) ? l.substr(named.size()) : l;
            (line.find("hard to tell apart") == std::string::npos ? plainRest : plainPairs).push_back(line);
        }
        EXPECT_EQ(jsonRest.size(), plainRest.size()) << file;
        for (std::size_t i = 0; i < std::min(jsonRest.size(), plainRest.size()); ++i)
            EXPECT_TRUE(plainRest[i] == jsonRest[i] || named + plainRest[i] == jsonRest[i]) << plainRest[i];
        for (const json& level : c.report.at("levels"))
            for (const json& p : level.at("problems")) {
                const std::string message = p.at("message");
                const std::size_t with = message.find(" are hard to tell apart with ");
                if (with == std::string::npos) continue;
                const std::string pair = message.substr(0, with);
                const std::string seen = message.substr(with + std::string(" are hard to tell apart with ").size());
                const int number = level.at("level");
                bool said = false;
                for (const std::string& l : plainPairs)
                    said |= l.find("COLOR_SET: " + pair + " are hard") != std::string::npos &&
                            l.find(seen) != std::string::npos && LevelsOfLine(l).contains(number);
                EXPECT_TRUE(said) << file << ": level " << number << ": " << message;
            }
        EXPECT_EQ(c.report.at("file"), file.string());
        for (const json& level : c.report.at("levels"))
            for (const json& p : level.at("problems")) {
                const std::string line = p.at("line");
                EXPECT_EQ(p.at("severity"), line.starts_with("warning: ") ? "warning" : "error") << line;
                // The key and the message are the line's own parts, not a second wording.
                const std::string key = p.at("key").is_null() ? "" : p.at("key").get<std::string>() + ": ";
                EXPECT_TRUE(line.ends_with(key + p.at("message").get<std::string>())) << line;
            }
    }
}

// Values written the sloppy ways the reader forgives, each as the game plays it.
constexpr const char* SLOPPY = R"([
 {"GOAL_TYPE":"reach_score","GOAL_SCORE":"250","COLOR_SET":["2",0],
  "ARCS":[{"COLOR_TYPE":"type_1","SUB_ARCS":[0,1,2,3,4,5]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":["6",7,8,9,10]},
          {"COLOR_TYPE":"Dead_Zone","SUB_ARCS":[11]}],
  "EMITTERS":[{"TYPE":"RANDOM_BALL","F":1},{"TYPE":"TWO_SAME_PARALLEL","F":1.5},{"TYPE":"RANDOM_GROUP","F":"often"},
              {"TYPE":"multiple_types_same_dir","F":" 3 "},{"TYPE":"ROUND_TRIP"}],
  "BALL":{"MAX_BALL_SPEED":4,"BALL_SPEED_MULT_FACTOR":"0.25"}},
 {"GOAL_TYPE":"FILL_HEALTH","COLOR_SET":[1],"ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5,6,7,8,9,10,11]}],
  "EMITTERS":[{"TYPE":"THREE_DIFFERENT_PARALLEL","F":2}]},
 {"GOAL_TYPE":"REACH_SCOR","GOAL_SCORE":100}])";

TEST(CheckLevelsJson, EveryValueIsTheReadersReading) {
    const Checked c = CheckJson(Write("sloppy", SLOPPY));
    ASSERT_TRUE(c.report.is_object()) << c.run.output;
    EXPECT_EQ(c.run.exitCode, 1) << "level 3 cannot be read";
    EXPECT_FALSE(c.report.at("usable").get<bool>());
    EXPECT_EQ(c.report.at("problems"), json::array());
    const json& levels = c.report.at("levels");
    ASSERT_EQ(levels.size(), 3u);

    const json& one = levels[0];
    EXPECT_EQ(one.at("level"), 1);
    EXPECT_TRUE(one.at("readable").get<bool>());
    EXPECT_EQ(one.at("goal"), "REACH_SCORE");
    EXPECT_EQ(one.at("goal_score"), 250);
    EXPECT_EQ(one.at("color_set"), json::parse("[2, 0]"));
    EXPECT_EQ(one.at("arcs"), json::parse(R"([{"color_type":"TYPE_1","sub_arcs":[0,1,2,3,4,5]},
        {"color_type":"TYPE_2","sub_arcs":[6,7,8,9,10]},{"color_type":"DEAD_ZONE","sub_arcs":[11]}])"));
    // A weight with a fraction or in words is never drawn; one written as text holding a number is.
    EXPECT_EQ(one.at("patterns"), json::parse(R"([{"type":"RANDOM_BALL","weight":1,"colors_needed":1},
        {"type":"TWO_SAME_PARALLEL","weight":0,"colors_needed":1},{"type":"RANDOM_GROUP","weight":0,"colors_needed":1},
        {"type":"MULTIPLE_TYPES_SAME_DIR","weight":3,"colors_needed":2},
        {"type":"ROUND_TRIP","weight":0,"colors_needed":1}])"));
    // Speeds as the float the game plays with, written so that a tool prints what a designer wrote.
    EXPECT_EQ(one.at("min_ball_speed").dump(), "1.3");
    EXPECT_EQ(one.at("max_ball_speed").dump(), "4.0");
    EXPECT_EQ(one.at("ball_speed_mult_factor").dump(), "0.25");
    EXPECT_EQ(static_cast<float>(one.at("min_ball_speed").get<double>()), 1.3f);

    const json& two = levels[1];
    EXPECT_EQ(two.at("goal"), "FILL_HEALTH");
    EXPECT_EQ(two.at("goal_score"), 0);
    EXPECT_EQ(two.at("color_set"), json::parse("[1]"));
    EXPECT_EQ(two.at("max_ball_speed").dump(), "3.0");
    EXPECT_EQ(two.at("ball_speed_mult_factor").dump(), "0.1");
    // Its own pattern and the one level 1 may hand over, each short of colours.
    const json& problems = two.at("problems");
    ASSERT_EQ(problems.size(), 2u) << problems.dump();
    EXPECT_EQ(problems[0].at("severity"), "error");
    EXPECT_EQ(problems[0].at("key"), "EMITTERS");
    EXPECT_EQ(problems[0].at("message"), "THREE_DIFFERENT_PARALLEL needs 3 colours, COLOR_SET has 1");
    EXPECT_EQ(problems[1].at("severity"), "warning");
    EXPECT_EQ(problems[1].at("message"), "the first pattern change may bring MULTIPLE_TYPES_SAME_DIR from level 1, "
                                         "which needs 2 colours; COLOR_SET has 1");

    // The level the reader refuses has nothing but its problem.
    const json& three = levels[2];
    EXPECT_EQ(three, json::parse(R"({"level":3,"readable":false,"problems":[{"severity":"error","key":"GOAL_TYPE",
        "message":"FromString<T> can not find an enum valur for the string: REACH_SCOR",
        "line":"level 3: GOAL_TYPE: FromString<T> can not find an enum valur for the string: REACH_SCOR"}]})"));
}

TEST(CheckLevelsJson, AFileThatDoesNotReadHasNoLevelsAndSaysWhy) {
    const fs::path missing = FreshDir("json-missing") / "nowhere.json";
    const struct {
        fs::path file;
        std::string line;
    } cases[] = {
        {missing, missing.string() + ": cannot be read"},
        {Write("json-object", R"({"GOAL_TYPE":"REACH_SCORE"})"), "the level file must hold an array of levels, not object"},
        {Write("json-empty", "[]"), "the level file holds no levels"},
    };
    for (const auto& c : cases) {
        const Checked r = CheckJson(c.file);
        ASSERT_TRUE(r.report.is_object()) << c.file << "\n" << r.run.output;
        EXPECT_EQ(r.run.exitCode, 1) << c.file;
        EXPECT_EQ(r.report.at("usable"), false);
        EXPECT_EQ(r.report.at("levels"), json::array()) << c.file;
        EXPECT_EQ(r.report.at("problems"),
                  json::array({{{"severity", "error"}, {"key", nullptr}, {"message", c.line}, {"line", c.line}}}))
            << c.file;
    }
    // Not JSON at all: the reader's own words, whatever its parser says after them.
    const Checked broken = CheckJson(Write("json-broken", "[{"));
    ASSERT_EQ(broken.report.at("problems").size(), 1u) << broken.run.output;
    EXPECT_TRUE(broken.report.at("problems")[0].at("line").get<std::string>().starts_with(
        "the level file is not valid JSON"));
}

TEST(CheckLevelsJson, ComesOnlyWithACheckAndIsInTheHelp) {
    const GameRun alone = RunGame("--headless --frames 1 --json");
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_NE(alone.output.find("--json goes with --check-levels FILE"), std::string::npos) << alone.output;
    EXPECT_NE(RunGame("--help").output.find("--json "), std::string::npos);
}

}  // namespace
}  // namespace cr::levels_test
