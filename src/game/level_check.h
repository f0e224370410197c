#pragma once
// The level file as a level designer needs it checked: read with the game's own reader (a level it cannot
// read is reported in the reader's words), then checked for what the reader trusts: that every colour an
// arc or a pattern uses is in the level's colour set, that the arcs cover the ring's segments once each,
// that the weights, speeds and goals make a playable level. One problem per finding, naming the level and
// the key; warnings do not make the file unusable.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/level.h"
#include "game/level_environment.h"
#include "platform/math.h"

namespace cr {

struct LevelProblem {
    int level = 0;         // the level number (from 1); 0 for the file as a whole
    bool warning = false;  // the level plays, but probably not as meant
    std::string key;       // the level file's key it is about; empty when the message names its own
    std::string message;   // what is wrong, or the reader's own message
};

// The ring the file is checked against.
struct LevelCheckSettings {
    std::vector<Color> palette;
    Color deadZone;
    int segments = 0;
    // More warnings about one level's colour set (the app adds how colour-blind players see it), each
    // filed under COLOR_SET; none by default.
    std::function<std::vector<std::string>(const std::vector<Color>& colorSet)> colorSetWarnings;
};

struct CheckedLevel {
    int number = 0;
    std::unique_ptr<Level> level;  // as the game reads it; none when the reader refuses the level
};

struct CheckedLevelFile {
    // The levels point at it; on the heap so the result can move, and first so it goes last.
    std::unique_ptr<FixedLevelEnvironment> environment;
    // Every level of the file in order; none when the file as a whole does not read.
    std::vector<CheckedLevel> levels;
    // In the order they are printed: the file's own, then level by level.
    std::vector<LevelProblem> problems;

    // No errors, only warnings (or nothing).
    bool Usable() const;
};

CheckedLevelFile CheckLevelFile(std::string_view text, const LevelCheckSettings& settings);

// "level 3: ARCS: segment 4 is in two arcs", "warning: level 2: ...", or the bare message for the file.
std::string FormatProblem(const LevelProblem& problem);

}  // namespace cr
