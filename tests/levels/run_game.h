#pragma once
// Runs the game binary as a level designer or a tool would, and reads what it says.

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/run_game.h"

namespace cr::levels_test {

// The program is run by the shared helper; these names keep the level tests short.
using GameRun = testing::ProcessResult;
inline GameRun RunGame(const std::string& args) { return testing::RunGameBinary(args); }

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// A fresh, empty folder for one test.
inline std::filesystem::path FreshDir(const std::string& name) {
    const auto d = std::filesystem::temp_directory_path() / ("chromaring-levels-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace cr::levels_test
