#include "app/check_levels.h"

#include <ostream>
#include <string_view>
#include <vector>

#include "app/palette_check.h"
#include "game/level_check.h"
#include "game/level_check_json.h"
#include "platform/json_depth.h"
#include "platform/resources.h"
#include "ring/gyro.h"
#include "scene/ring_art.h"

namespace cr::app {
namespace {

static_assert(GAME_RING_SEGMENTS == scene::RING_SEGMENTS, "the game checks level files against the ring it builds");

// The palette check words its warnings as "COLOR_SET: ..."; the level check adds the key itself.
std::vector<std::string> ColorVisionWarnings(PaletteJudge& judge, const std::vector<Color>& colorSet) {
    constexpr std::string_view KEY = "COLOR_SET: ";
    std::vector<std::string> messages = judge.Messages(colorSet);
    for (std::string& m : messages)
        if (m.starts_with(KEY)) m.erase(0, KEY.size());
    return messages;
}

}  // namespace

int CheckLevelsCommand(const CheckLevelsRequest& request, std::ostream& out) {
    CheckedLevelFile checked;
    const auto text = ReadFile(request.file);
    if (!text) {
        checked.problems.push_back({.message = request.file + ": cannot be read"});
    } else if (std::string deep = JsonNestingProblem(*text, request.file); !deep.empty()) {
        // The reader refuses it too, but in words that do not name the file.
        checked.problems.push_back({.message = std::move(deep), .fromReader = true});
    } else {
        const Gyro probe;  // the dead zone's tint
        // The colours the game shows, so the colour-vision warnings are about what players see.
        const std::vector<Color> palette(scene::RING_PALETTE.begin(), scene::RING_PALETTE.end());
        PaletteJudge judge;
        checked = CheckLevelFile(*text, {.palette = palette,
                                         .deadZone = probe.deadZone,
                                         .segments = scene::RING_SEGMENTS,
                                         .colorSetWarnings = [&judge](const std::vector<Color>& colorSet) {
                                             return ColorVisionWarnings(judge, colorSet);
                                         }});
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
