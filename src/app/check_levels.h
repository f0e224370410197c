#pragma once
// `chromaring --check-levels FILE`: reads a level file with the game's own reader, then checks what the
// reader trusts. One line per problem; warnings do not fail the file.

#include <iosfwd>
#include <string>

namespace cr::app {

// Returns the exit code: 0 when the file is usable, 1 when any error was found (or it cannot be read).
int CheckLevelsCommand(const std::string& file, std::ostream& out);

}  // namespace cr::app
