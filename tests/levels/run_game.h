#pragma once
// Runs the game binary as a level designer or a tool would, and collects what it says.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace cr::levels_test {

struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

inline GameRun RunGame(const std::string& args) {
    const std::string cmd = std::string(CHROMARING_BINARY) + " " + args + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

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
