#include "game/level_check_json.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "balls/emitter_strategy.h"
#include "game/enum_utils.h"

namespace cr {
namespace {

using json = nlohmann::ordered_json;

// The shortest decimal that reads back as the float, as a JSON number with a fraction: 1.3f is written
// 1.3 (not 1.2999999523), 2.0f is written 2.0. printf, not to_chars: the browser's library lacks the
// floating-point one.
json Speed(float v) {
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    return json(std::strtod(text, nullptr));
}

json Problem(const LevelProblem& p) {
    return {{"severity", p.warning ? "warning" : "error"},
            {"key", p.key.empty() ? json(nullptr) : json(p.key)},
            {"message", p.message},
            {"line", FormatProblem(p)}};
}

json Values(const Level& level) {
    json arcs = json::array();
    for (const ArcInfo& a : level.arcs)
        arcs.push_back({{"color_type", EnumName(a.colorType)}, {"sub_arcs", a.subArcs}});
    json patterns = json::array();
    for (const auto& e : level.emitters)
        patterns.push_back(
            {{"type", EnumName(e->Type())}, {"weight", e->Frequency}, {"colors_needed", e->ColorsNeeded()}});
    return {{"goal", EnumName(level.goal)},
            {"goal_score", level.goalScore},
            {"color_set", level.paletteIndices},
            {"arcs", std::move(arcs)},
            {"patterns", std::move(patterns)},
            {"min_ball_speed", Speed(level.minBallSpeed)},
            {"max_ball_speed", Speed(level.maxBallSpeed)},
            {"ball_speed_mult_factor", Speed(level.ballSpeedMultFactor)}};
}

}  // namespace

json CheckedLevelFileJson(const CheckedLevelFile& checked, std::string_view file) {
    json levels = json::array();
    for (const CheckedLevel& c : checked.levels) {
        json entry = {{"level", c.number}, {"readable", c.level != nullptr}};
        if (c.level) entry.update(Values(*c.level));
        json problems = json::array();
        for (const LevelProblem& p : checked.problems)
            if (p.level == c.number) problems.push_back(Problem(p));
        entry["problems"] = std::move(problems);
        levels.push_back(std::move(entry));
    }
    // Problems of no listed level: the file's own, or all of them when the file did not read as levels.
    json fileProblems = json::array();
    for (const LevelProblem& p : checked.problems)
        if (p.level <= 0 || p.level > static_cast<int>(checked.levels.size())) fileProblems.push_back(Problem(p));
    return {{"file", std::string(file)},
            {"usable", checked.Usable()},
            {"problems", std::move(fileProblems)},
            {"levels", std::move(levels)}};
}

}  // namespace cr
