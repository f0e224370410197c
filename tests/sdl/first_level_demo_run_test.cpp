// Which window runs of the game show the first-level demonstration to a new player: only a person
// playing live. A run that is recorded, played by the built-in player, started on a chosen level or
// that captures a frame plays as it always did, so its recording, replay and pictures stay valid.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/run_game.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

TEST(FirstLevelDemoRun, OnlyALiveWindowRunShowsIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A window run steps by the wall clock, and the dummy driver's frames are short: 30 frames are far
    // less than the demonstration's four seconds, and far more than the play press needs.
    struct Case {
        const char* name;
        std::string extra;  // options beside the window run's own
        int games;          // started by frame 30
    };
    const fs::path root = fs::temp_directory_path() / ("chromaring-demo-run-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const Case cases[] = {
        {"a person playing", "", 0},
        {"recorded", "--record " + (root / "rec.jsonl").string(), 1},
        {"the built-in player", "--autoplay", 1},
        {"a chosen level", "--start-level 1", 1},
        {"a screenshot", "--screenshot " + (root / "shot.png").string() + " --at-frame 20", 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root / std::to_string(n++);
        const auto r = testing::RunGameBinary("--renderer software --window 270x480 --seed 1 --frames 30 --view play " +
                                              c.extra + " --data-dir " + (dir / "data").string() + " --summary " +
                                              (dir / "s.json").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(dir / "s.json");
        const nlohmann::json s = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(s.is_object()) << r.output;
        // The play press happened in every run; only the live one holds the game back.
        EXPECT_NE(r.output.find("LEVEL STARTED: 1"), std::string::npos) << r.output;
        EXPECT_EQ(s.at("games"), c.games);
    }
}

}  // namespace
}  // namespace cr
