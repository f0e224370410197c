#include "game/level_manager.h"

#include <algorithm>
#include <exception>

#include "game/game_data.h"
#include "game/json_scalars.h"
#include "game/level_check.h"
#include "game/level_environment.h"
#include "platform/json_depth.h"
#include "platform/resources.h"

namespace cr {
namespace {

constexpr std::string_view LEVELS_RESOURCE = "levels";

int SavedLevel() { return GameData::gd ? GameData::gd->currentLevel : 0; }

std::string LoadLevelText(const Resources& resources) {
    std::optional<std::string> text = resources.LoadText(LEVELS_RESOURCE);
    if (!text)
        throw LevelReadError("the level file \"" + std::string(LEVELS_RESOURCE) + "\" could not be read from " +
                             resources.PathOf(LEVELS_RESOURCE).string());
    return std::move(*text);
}

}  // namespace

LevelManager::LevelManager(const Resources& resources, const LevelEnvironment& env)
    : LevelManager(LoadLevelText(resources), SavedLevel(), env) {}

LevelManager::LevelManager(nlohmann::json parsedLevels, const LevelEnvironment& env)
    : jsnLevels(std::move(parsedLevels)), env_(&env) {
    SetLevel(SavedLevel());
}

LevelManager::LevelManager(std::string_view levelFileText, int startLevel, const LevelEnvironment& env)
    : jsnLevels(ParseLevelFile(levelFileText)), env_(&env) {
    SetLevel(startLevel);
}

nlohmann::json LevelManager::ParseLevelFile(std::string_view text) {
    // Copying a value or writing it back as text (the check names what it finds) recurses once per level.
    if (std::string deep = JsonNestingProblem(text, "the level file"); !deep.empty()) throw LevelReadError(deep);
    nlohmann::json parsed;
    try {
        parsed = json_scalars::Parse(text);  // the ball speeds keep the float nearest their written text
    } catch (const nlohmann::json::exception& e) {
        throw LevelReadError(std::string("the level file is not valid JSON: ") + e.what());
    }
    if (!parsed.is_array())
        throw LevelReadError(std::string("the level file must hold an array of levels, not ") + parsed.type_name());
    return parsed;
}

std::unique_ptr<Level> LevelManager::GetLevelAt(int index) const {
    // Past the last entry the last definition is used again, under the rising level number. Below 0, or in
    // an empty file, there is no entry: it reads as an empty object, whose goal type fails to read.
    static const nlohmann::json NO_ENTRY;
    const int count = LevelCount();
    const nlohmann::json& d =
        index >= 0 && count > 0 ? jsnLevels[static_cast<std::size_t>(std::min(index, count - 1))] : NO_ENTRY;
    return std::make_unique<Level>(index + 1, d, *env_);
}

std::unique_ptr<Level> LevelManager::GetNextLevel() {
    SetLevel(level + 1);
    // Saved before the level is built, so a broken next level still counts as reached.
    if (GameData::gd) GameData::gd->SetCurrentLevel(level);
    return GetLevel();
}

void LevelManager::SetLevel(int index) { level = std::min(index, MAX_LEVEL_INDEX); }

std::string LevelReaderProblems(std::string_view levelFileText, const LevelEnvironment& env) {
    nlohmann::json levels;
    try {
        levels = LevelManager::ParseLevelFile(levelFileText);
    } catch (const std::exception& e) {
        return e.what();
    }
    if (levels.empty()) return "the level file holds no levels";
    std::string problems;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string line = LevelReaderProblem(levels[i], i, env);
        if (line.empty()) continue;
        if (!problems.empty()) problems += '\n';
        problems += line;
    }
    return problems;
}

std::string LevelReaderProblem(const nlohmann::json& level, std::size_t index, const LevelEnvironment& env) {
    const std::string prefix = "level " + std::to_string(index + 1) + ": ";
    try {
        Level(static_cast<int>(index) + 1, level, env);
    } catch (const std::exception& e) {
        // Our own messages name the level already; the exact texts of the name and pattern lookups do not.
        const std::string what = e.what();
        return what.starts_with(prefix) ? what : prefix + what;
    }
    return {};
}

std::string ValidateLevelFile(std::string_view levelFileText, const std::vector<Color>& palette, Color deadZone) {
    return ValidateLevelFile(levelFileText, FixedLevelEnvironment(palette, deadZone));
}

std::string ValidateLevelFile(std::string_view levelFileText, const LevelEnvironment& env) {
    return Refusal(CheckLevelFile(levelFileText, RefusalCheckSettings(env)));
}


}  // namespace cr
