#include "app/check_levels.h"

#include <ostream>
#include <string_view>
#include <vector>

#include "app/palette_check.h"
#include "game/level_check.h"
#include "game/level_check_json.h"
#include "platform/resources.h"
#include "ring/gyro.h"
#include "scene/ring_art.h"

namespace cr::app {
namespace {

// The palette check words its warnings as "COLOR_SET: ..."; the level check adds the key itself.
std::vector<std::string> ColorVisionWarnings(const std::vector<Color>& colorSet) {
    constexpr std::string_view KEY = "COLOR_SET: ";
    std::vector<std::string> messages = PaletteMessages(colorSet);
    for (std::string& m : messages)
        if (m.starts_with(KEY)) m.erase(0, KEY.size());
    return messages;
}

}  // namespace

int CheckLevelsCommand(const CheckLevelsRequest& request, std::ostream& out) {
    CheckedLevelFile checked;
    if (const auto text = ReadFile(request.file)) {
        const Gyro probe;  // the ring's default palette
        checked = CheckLevelFile(*text, {.palette = probe.availableColors,
                                         .deadZone = probe.deadZone,
                                         .segments = scene::RING_SEGMENTS,
                                         .colorSetWarnings = ColorVisionWarnings});
    } else {
        checked.problems.push_back({.message = request.file + ": cannot be read"});
    }
    if (request.json) {
        // On one line, for tools; a file name that is not UTF-8 must not stop the report.
        out << CheckedLevelFileJson(checked, request.file).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << '\n';
    } else {
        for (const LevelProblem& p : checked.problems) out << FormatProblem(p) << '\n';
    }
    return checked.Usable() ? 0 : 1;
}

}  // namespace cr::app
