// The layers hold: only the window backend sees SDL, and the engine does not reach up into the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(CHROMARING_SOURCE_ASSETS).parent_path() / "src";

// Lines "file:line: text" of every include under `dir` matching `pattern`, except in the allowed folder.
std::vector<std::string> IncludesMatching(const fs::path& dir, const std::regex& pattern, const fs::path& allowed) {
    std::vector<std::string> hits;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const auto rel = fs::relative(entry.path(), kSource);
        if (!allowed.empty() && rel.string().rfind(allowed.string(), 0) == 0) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (std::regex_search(line, pattern)) hits.push_back(rel.string() + ":" + std::to_string(n) + ": " + line);
    }
    return hits;
}

TEST(Layering, OnlyTheWindowBackendIncludesSdl) {
    ASSERT_TRUE(fs::is_directory(kSource)) << kSource;
    const auto hits = IncludesMatching(kSource, std::regex(R"(#\s*include\s*[<"]SDL)"), "platform/sdl/");
    for (const auto& h : hits) ADD_FAILURE() << h;
    // The check itself must be able to see an include: the backend has plenty.
    EXPECT_FALSE(IncludesMatching(kSource / "platform/sdl", std::regex(R"(#\s*include\s*[<"]SDL)"), "").empty());
}

TEST(Layering, TheEngineKnowsNothingOfTheGame) {
    const std::regex game(R"(#\s*include\s*"(game|ring|balls|ui|fx|services|scene|app)/)");
    const auto hits = IncludesMatching(kSource / "platform", game, "");
    for (const auto& h : hits) ADD_FAILURE() << h;
}

}  // namespace
