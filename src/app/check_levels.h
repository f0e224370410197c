#pragma once
// `chromaring --check-levels FILE`: reads a level file with the game's own reader, then checks what the
// reader trusts: that every colour an arc or a pattern uses is in the level's colour set, that the arcs
// cover the ring's segments once each, that the weights, speeds and goals make a playable level. One line
// per problem, naming the level and the key; warnings do not fail the file.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace cr::app {

struct LevelProblem {
    int level = 0;         // the level number (from 1); 0 for the file as a whole
    bool warning = false;  // the level plays, but probably not as meant
    std::string message;   // "KEY: what is wrong", or the reader's own message
};

// Every problem of the file, in level order. `palette` and `deadZone` are the ring's; `segments` is how
// many segments the ring has.
std::vector<LevelProblem> CheckLevelFile(std::string_view text, const std::vector<Color>& palette, Color deadZone,
                                         int segments);

// "level 3: ARCS: segment 4 is in two arcs", "warning: level 2: ...", or the bare message for the file.
std::string FormatProblem(const LevelProblem& problem);

// Returns the exit code: 0 when the file is usable (warnings allowed), 1 when any error was found or the
// file cannot be read.
int CheckLevelsCommand(const std::string& file, std::ostream& out);

}  // namespace cr::app
