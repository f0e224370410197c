#pragma once
// Reads the level file once and keeps the current level index; builds a Level for that index on
// request. Past the last entry of the file the index keeps rising and the last definition is used again.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level.h"
#include "platform/math.h"

namespace cr {

class LevelEnvironment;
class Resources;

class LevelManager {
public:
    // Highest level index kept: a saved or jumped-to index beyond it is brought down to it, so the level
    // number (index + 1) never overflows.
    static constexpr int MAX_LEVEL_INDEX = 1'000'000;

    // The current level index, from 0; may lie beyond the last entry of the file. Changed by
    // GetNextLevel (saved) and SetLevel (not saved).
    int level = 0;
    // The parsed level array, kept for the whole run.
    nlohmann::json jsnLevels;

    // Reads the resource "levels" and starts at the index saved in GameData::gd (0 without one).
    // Throws LevelReadError when the resource is missing, is not JSON, or is not an array.
    LevelManager(const Resources& resources, const LevelEnvironment& env);
    // The same from a level array already parsed by ParseLevelFile (the start-up check reads the file
    // first; parsing it again would only cost time).
    LevelManager(nlohmann::json parsedLevels, const LevelEnvironment& env);
    // The same from the file's text and an explicit start index.
    LevelManager(std::string_view levelFileText, int startLevel, const LevelEnvironment& env);

    // A new Level for the current index. Throws when that entry cannot be read (also when the file
    // is empty or the index is below 0: there is no entry, and its goal type reads as an empty name).
    std::unique_ptr<Level> GetLevel() const { return GetLevelAt(level); }
    // A new Level for any index, the current one staying as it is (what the level after this one asks
    // of the player, say). Throws as GetLevel does.
    std::unique_ptr<Level> GetLevelAt(int index) const;
    // Moves to the next index, saves it through GameData::gd, and builds that level.
    std::unique_ptr<Level> GetNextLevel();
    // Jumps to an index without saving it.
    void SetLevel(int index);

    int LevelCount() const { return static_cast<int>(jsnLevels.size()); }

    // Parses a level file; throws LevelReadError when it is nested deeper than MAX_JSON_NESTING (before
    // anything recursive touches it), is not JSON, or is not an array.
    static nlohmann::json ParseLevelFile(std::string_view text);

private:
    const LevelEnvironment* env_;
};

// Builds every level of a level file with the reader alone. Gives one line per problem in the reader's own
// words ("level 3: ..."), joined by new lines, or the empty text when every level reads. The level check
// builds on it.
std::string LevelReaderProblems(std::string_view levelFileText, const LevelEnvironment& env);
// The reader's line for the level at `index` (from 0) of a read file, or the empty text when it reads.
std::string LevelReaderProblem(const nlohmann::json& level, std::size_t index, const LevelEnvironment& env);

// What the game refuses at start, so a broken later level is found then and not when a player reaches it:
// everything the level check (game/level_check.h) calls an error, against
// the game's ring of the given palette. The reader's problems in its own words, the check's as
// `--check-levels` prints them ("level 3: ARCS: segment 4 is in two arcs"); one line each, joined by new
// lines, or the empty text when the file is usable. Warnings are left out: such a file plays.
std::string ValidateLevelFile(std::string_view levelFileText, const std::vector<Color>& palette, Color deadZone);
// The same against any environment (only its palette and dead-zone colour are asked).
std::string ValidateLevelFile(std::string_view levelFileText, const LevelEnvironment& env);

}  // namespace cr
