#pragma once
// `chromaring --check-levels FILE [--json]`: the level check of game/level_check.h against the ring's own
// palette and segments, with the colour-vision warnings of app/palette_check.h; one line per problem, or
// the JSON document of game/level_check_json.h.

#include <iosfwd>
#include <string>

namespace cr::app {

struct CheckLevelsRequest {
    std::string file;
    bool json = false;  // one JSON document instead of lines
};

// Returns the exit code: 0 when the file is usable (warnings allowed), 1 when any error was found or the
// file cannot be read.
int CheckLevelsCommand(const CheckLevelsRequest& request, std::ostream& out);

}  // namespace cr::app
