// The layers hold: only the window backend sees SDL, and the engine does not reach up into the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE = fs::path(CHROMARING_SOURCE_ASSETS).parent_path() / "src";

// Whether the line is an include whose path starts with one of the prefixes (after its < or ").
bool IncludesAny(const std::string& line, const std::vector<std::string>& prefixes) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '#') return false;
    const auto word = line.find("include", first);
    if (word == std::string::npos) return false;
    const auto open = line.find_first_of("<\"", word);
    if (open == std::string::npos) return false;
    for (const auto& p : prefixes)
        if (line.compare(open + 1, p.size(), p) == 0) return true;
    return false;
}

// Lines "file:line: text" of every include under `dir` naming one of the prefixes, except in the allowed folder.
std::vector<std::string> IncludesMatching(const fs::path& dir, const std::vector<std::string>& pattern,
                                          const fs::path& allowed) {
    std::vector<std::string> hits;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const auto rel = fs::relative(entry.path(), SOURCE);
        if (!allowed.empty() && rel.string().rfind(allowed.string(), 0) == 0) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (IncludesAny(line, pattern)) hits.push_back(rel.string() + ":" + std::to_string(n) + ": " + line);
    }
    return hits;
}

TEST(Layering, OnlyTheWindowBackendIncludesSdl) {
    ASSERT_TRUE(fs::is_directory(SOURCE)) << SOURCE;
    const std::vector<std::string> sdl{"SDL"};
    const auto hits = IncludesMatching(SOURCE, sdl, "platform/sdl/");
    for (const auto& h : hits) ADD_FAILURE() << h;
    // The check itself must be able to see an include: the backend has plenty.
    EXPECT_FALSE(IncludesMatching(SOURCE / "platform/sdl", sdl, "").empty());
}

TEST(Layering, TheEngineKnowsNothingOfTheGame) {
    const std::vector<std::string> game{"game/", "ring/", "balls/", "ui/", "fx/", "services/", "scene/", "app/"};
    const auto hits = IncludesMatching(SOURCE / "platform", game, "");
    for (const auto& h : hits) ADD_FAILURE() << h;
}

}  // namespace
