#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/run_game.h"

namespace {

using GameRun = cr::testing::ProcessResult;
GameRun RunGame(const std::string& args) { return cr::testing::RunGameBinary(args); }

std::filesystem::path TempDir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("chromaring-app-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

TEST(AppCommandLine, HeadlessRunsTheAskedFramesAndWritesASummary) {
    const auto dir = TempDir("summary");
    const auto summary = dir / "s.json";
    const GameRun r = RunGame("--headless --frames 600 --seed 1 --data-dir " + (dir / "data").string() + " --summary " +
                          summary.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(summary);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j.at("frames").get<int>(), 600);
    EXPECT_TRUE(j.at("wall_seconds").is_number());
}

TEST(AppCommandLine, HelpVersionAndMistakes) {
    const struct {
        const char* args;
        int exitCode;
        const char* says;
    } cases[] = {
        {"--help", 0, "--headless"},
        {"--version", 0, "chromaring "},
        {"--bogus", 2, "unknown option '--bogus'"},
        {"--frames", 2, "--frames needs a value"},
        {"--frames ten", 2, "--frames needs a whole number"},
        {"--window 12", 2, "--window needs WxH"},
    };
    for (const auto& c : cases) {
        const GameRun r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace
