// A recording keeps the play settings that change what happens, and its playback uses them whatever the
// replaying device has saved: the same end state from another data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/fresh_dir.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;

using cr::testing::FreshDir;

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

nlohmann::json FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return nlohmann::json::parse(line, nullptr, false);
}

TEST(ReplaySettings, APlaybackUsesTheRecordedSettingsNotTheSavedOnes) {
    const struct {
        const char* name;
        const char* saved;      // prefs.json of the recording run
        nlohmann::json header;  // what the recording's first line holds besides seed and size
    } cases[] = {
        {"slow", R"({"GAME_SPEED":70})", {{"game_speed", 70}}},
        {"sensitive and calm", R"({"DRAG_SENSITIVITY":150,"REDUCE_MOTION":1})",
         {{"drag_sensitivity", 150}, {"reduce_motion", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = FreshDir(std::string(c.name).substr(0, 4));
        fs::create_directories(dir / "rec");
        std::ofstream(dir / "rec" / "prefs.json") << c.saved;
        const std::string common = " --headless --autoplay --seed 4 --frames 2400 --summary ";
        const auto rec = cr::testing::RunGameBinary(common + (dir / "rec.json").string() + " --data-dir " +
                                                    (dir / "rec").string() + " --record " + (dir / "r.rec").string());
        ASSERT_EQ(rec.exitCode, 0) << rec.output;
        nlohmann::json header = FirstLine(dir / "r.rec");
        for (const char* k : {"chromaring_replay", "seed", "width", "height"}) header.erase(k);
        EXPECT_EQ(header, c.header);

        // Played back from a data folder at the defaults.
        const auto play = cr::testing::RunGameBinary("--headless --replay " + (dir / "r.rec").string() + " --summary " +
                                                     (dir / "play.json").string() + " --data-dir " +
                                                     (dir / "play").string());
        ASSERT_EQ(play.exitCode, 0) << play.output;
        const nlohmann::json recorded = ReadJson(dir / "rec.json"), replayed = ReadJson(dir / "play.json");
        EXPECT_EQ(replayed.at("state_hash"), recorded.at("state_hash"));
        EXPECT_EQ(replayed.at("frames"), 2400) << "also when the run's last frames had no input";
        // The settings matter: the same seed at the defaults ends elsewhere.
        const auto plain = cr::testing::RunGameBinary(common + (dir / "plain.json").string() + " --data-dir " +
                                                      (dir / "plain").string());
        ASSERT_EQ(plain.exitCode, 0) << plain.output;
        EXPECT_NE(ReadJson(dir / "plain.json").at("state_hash"), recorded.at("state_hash"));
        // Nothing of the recording's settings was saved on the replaying device.
        const nlohmann::json kept = ReadJson(dir / "play" / "prefs.json");
        for (const char* k : {"GAME_SPEED", "DRAG_SENSITIVITY", "REDUCE_MOTION"}) EXPECT_FALSE(kept.contains(k)) << k;
    }
}

TEST(ReplaySettings, ARecordingAtTheDefaultsHasNoSettingsInItsFirstLine) {
    const fs::path dir = FreshDir("defaults");
    const auto rec = cr::testing::RunGameBinary("--headless --seed 1 --frames 30 --data-dir " + (dir / "d").string() +
                                                " --record " + (dir / "r.rec").string());
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    EXPECT_EQ(FirstLine(dir / "r.rec"),
              (nlohmann::json{{"chromaring_replay", 1}, {"seed", 1}, {"width", 1080}, {"height", 1920}}));
}

}  // namespace
