#include "app/check_levels.h"

#include <algorithm>
#include <map>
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
constexpr std::string_view COLOR_SET_KEY = "COLOR_SET: ";

// Levels 3, 5, 6, 7, 9 as "levels 3, 5-7, 9"; one as "level 3".
std::string LevelList(const std::vector<int>& levels) {
    if (levels.size() == 1) return "level " + std::to_string(levels[0]);
    std::string out = "levels ";
    for (std::size_t i = 0; i < levels.size();) {
        std::size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1) ++j;
        if (i > 0) out += ", ";
        out += std::to_string(levels[i]);
        if (j > i) out += (j == i + 1 ? ", " : "-") + std::to_string(levels[j]);
        i = j + 1;
    }
    return out;
}

// A pair of colours that colour-blind players may confuse is a property of the palette the file draws on,
// so it is said once for the file, with every level it affects and every deficiency that confuses it,
// after the other problems: listed level by level it came 87 times on the shipped file and hid the rest.
struct ConfusedPair {
    std::vector<std::string> seenWith;  // in the order first found
    std::vector<int> levels;            // ascending, each once
};

void AddTo(ConfusedPair& pair, const PaletteFinding& finding, int level) {
    if (std::find(pair.seenWith.begin(), pair.seenWith.end(), finding.seenWith) == pair.seenWith.end())
        pair.seenWith.push_back(finding.seenWith);
    if (pair.levels.empty() || pair.levels.back() != level) pair.levels.push_back(level);
}

std::string PairLine(const std::string& file, const std::string& colors, const ConfusedPair& pair) {
    std::string seen;
    for (std::size_t i = 0; i < pair.seenWith.size(); ++i) {
        if (i > 0) seen += i + 1 == pair.seenWith.size() ? " and " : ", ";
        seen += pair.seenWith[i];
    }
    return file + ": warning: " + LevelList(pair.levels) + ": " + std::string(COLOR_SET_KEY) + colors +
           " are hard to tell apart with " + seen;
}

// Every line names the file, as a compiler's do, so the output of several checks can be told apart; the
// file's own problems already begin with its name.
std::string FileLine(const std::string& file, const LevelProblem& problem) {
    const std::string line = FormatProblem(problem);
    if (line.starts_with(file + ": ")) return line;
    return file + ": " + line;
}

}  // namespace

int CheckLevelsCommand(const CheckLevelsRequest& request, std::ostream& out) {
    CheckedLevelFile checked;
    // The palette's findings by the message the level check files them under.
    std::map<std::string, PaletteFinding> findings;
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
        checked = CheckLevelFile(
            *text, {.palette = palette,
                    .deadZone = probe.deadZone,
                    .segments = scene::RING_SEGMENTS,
                    .colorSetWarnings = [&](const std::vector<Color>& colorSet) {
                        std::vector<std::string> messages;
                        for (PaletteFinding& f : judge.Findings(colorSet)) {
                            std::string message = f.Message().substr(COLOR_SET_KEY.size());
                            messages.push_back(message);
                            findings.try_emplace(std::move(message), std::move(f));
                        }
                        return messages;
                    }});
    }
    if (request.json) {
        // On one line, for tools, every problem on its own; a file name that is not UTF-8 must not stop
        // the report.
        out << CheckedLevelFileJson(checked, request.file).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << '\n';
        return checked.Usable() ? 0 : 1;
    }
    std::vector<std::string> pairOrder;
    std::map<std::string, ConfusedPair> pairs;
    for (const LevelProblem& p : checked.problems) {
        const auto found = p.warning && p.key == "COLOR_SET" ? findings.find(p.message) : findings.end();
        if (found == findings.end()) {
            out << FileLine(request.file, p) << '\n';
            continue;
        }
        auto [it, fresh] = pairs.try_emplace(found->second.pair);
        if (fresh) pairOrder.push_back(found->second.pair);
        AddTo(it->second, found->second, p.level);
    }
    for (const std::string& colors : pairOrder) out << PairLine(request.file, colors, pairs.at(colors)) << '\n';
    return checked.Usable() ? 0 : 1;
}

}  // namespace cr::app
