#include "game/level_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "balls/emitter_strategy.h"
#include "game/enum_utils.h"
#include "game/json_scalars.h"
#include "game/level_manager.h"

namespace cr {
namespace {

using nlohmann::json;
using json_scalars::Member;

// FASTEST_BALL_SPEED: a ball tests the point two of its radii ahead of where it touches the ring, once a
// frame, so the faster it flies the further past the band's edge that point can land. At 60 frames a second the
// built-in player still catches every ball at 20 units a second, few at 40 and none at 100, where the balls
// pass the ring and no game ends. At 10 every ball stays catchable at 30 frames a second too, where each
// frame carries a ball twice as far.

// TYPE_1 to TYPE_4.
constexpr std::size_t MAX_COLOURS = 4;

template <class T>
std::string Name(T value) {
    return std::string(EnumName(value));
}

// The shortest text that reads back as the float: 1.3, not 1.300000.
std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string Plural(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    return s;
}

// The reader takes anything that is not a plain whole number as 0 without a word; this finds a value that
// reads as 0 without saying 0.
bool IntReadsAsZeroByAccident(const json& v) {
    if (v.is_null() || json_scalars::ReadInt(v) != 0) return false;
    const std::string text = json_scalars::ReadText(v);  // kept: the view below points into it
    const std::string_view t = Trimmed(text);
    return t.empty() || t.find_first_not_of('0') != std::string_view::npos;
}

class LevelChecker {
public:
    LevelChecker(int number, const json& definition, const Level& level, int segments,
                 std::vector<LevelProblem>& out)
        : number_(number), d_(definition), level_(level), segments_(segments), out_(out) {}

    void Run() {
        CheckKeys();
        CheckGoal();
        CheckColorSet();
        CheckArcs();
        CheckEmitters();
        CheckBall();
    }

private:
    void Report(bool warning, std::string_view key, const std::string& text) {
        out_.push_back({number_, warning, std::string(key), text});
    }
    void Error(std::string_view key, const std::string& text) { Report(false, key, text); }
    void Warning(std::string_view key, const std::string& text) { Report(true, key, text); }

    // Keys are matched exactly; a misspelt or lower-case key is silently ignored by the reader.
    void CheckKeys() {
        static const std::set<std::string_view> levelKeys{Level::GOAL_TYPE, Level::GOAL_SCORE, Level::COLOR_SET,
                                                          Level::ARCS,      Level::EMITTERS,   Level::BALL};
        static const std::set<std::string_view> arcKeys{Level::COLOR_TYPE, Level::SUB_ARCS};
        static const std::set<std::string_view> emitterKeys{Level::EMITTER_TYPE, Level::EMITTER_FREQUENCY};
        static const std::set<std::string_view> ballKeys{Level::MIN_BALL_SPEED, Level::MAX_BALL_SPEED,
                                                         Level::BALL_SPEED_MULT_FACTOR};
        for (const auto& [key, value] : d_.items())
            if (!levelKeys.contains(key)) Warning(key, "not a key of a level; ignored");
        auto inEach = [&](std::string_view listKey, std::string_view what, const std::set<std::string_view>& known) {
            const json& list = Member(d_, listKey);
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (!list[i].is_object()) continue;  // the reader has refused the level already
                for (const auto& [key, value] : list[i].items())
                    if (!known.contains(key))
                        Warning(listKey, std::string(what) + " " + std::to_string(i + 1) + " has the unknown key " +
                                             key + "; ignored");
            }
        };
        inEach(Level::ARCS, "arc", arcKeys);
        inEach(Level::EMITTERS, "entry", emitterKeys);
        const json& ball = Member(d_, Level::BALL);
        if (!ball.is_null() && !ball.is_object()) Warning(Level::BALL, "not an object; the default speeds apply");
        if (ball.is_object())
            for (const auto& [key, value] : ball.items())
                if (!ballKeys.contains(key)) Warning(Level::BALL, "unknown key " + key + "; ignored");
    }

    void CheckGoal() {
        if (level_.goal == GoalType::FILL_HEALTH) {
            if (ColouredArcs() == 0) Error(Level::GOAL_TYPE, "FILL_HEALTH cannot be reached: the ring has no coloured arc");
            // Heals reach only the first arc of a colour, so a second one stays at its start health for ever.
            for (ColorType t : ColoursWithTwoArcs())
                Error(Level::GOAL_TYPE, "FILL_HEALTH cannot be reached: only the first " + Name(t) +
                                            " arc is ever healed");
            return;
        }
        const json& score = Member(d_, Level::GOAL_SCORE);
        if (IntReadsAsZeroByAccident(score))
            Warning(Level::GOAL_SCORE, score.dump() + " is not a whole number and reads as 0: the first ball caught "
                                                      "completes the level");
        else if (level_.goalScore == 0)
            Warning(Level::GOAL_SCORE, "0: the first ball caught completes the level");
        else if (level_.goalScore < 0)
            Warning(Level::GOAL_SCORE, std::to_string(level_.goalScore) + " makes the level endless");
    }

    void CheckColorSet() {
        const json& set = Member(d_, Level::COLOR_SET);
        if (level_.colorSet.empty()) {
            Error(Level::COLOR_SET, "no colours; every ball needs one");
            return;
        }
        // Colour type k takes entry k, and the types after TYPE_4 are DEAD_ZONE and UNKNOWN: a random ball
        // would come out as one of those.
        if (level_.colorSet.size() > MAX_COLOURS)
            Error(Level::COLOR_SET, Plural(level_.colorSet.size(), "colour", "colours") + "; a level has at most " +
                                        std::to_string(MAX_COLOURS) + " (TYPE_1 to TYPE_4)");
        std::map<int, std::size_t> firstUse;  // palette index -> its first position in the set
        for (std::size_t i = 0; i < set.size(); ++i) {
            if (IntReadsAsZeroByAccident(set[i]))
                Warning(Level::COLOR_SET, "entry " + std::to_string(i + 1) + " (" + set[i].dump() +
                                              ") reads as palette colour 0");
            const int index = json_scalars::ReadInt(set[i]);
            const auto [it, fresh] = firstUse.try_emplace(index, i);
            if (!fresh && i < MAX_COLOURS)
                Warning(Level::COLOR_SET, "palette colour " + std::to_string(index) + " is listed twice, so " +
                                              Name(static_cast<ColorType>(it->second)) + " and " +
                                              Name(static_cast<ColorType>(i)) + " look the same");
        }
    }

    void CheckArcs() {
        const json& list = Member(d_, Level::ARCS);
        const int colours = level_.NumOfColors();
        std::vector<int> owner(static_cast<std::size_t>(segments_), 0);  // arc number (from 1) per segment
        for (std::size_t a = 0; a < level_.arcs.size(); ++a) {
            const ArcInfo& arc = level_.arcs[a];
            const std::string arcName = "arc " + std::to_string(a + 1);
            const auto type = static_cast<int>(arc.colorType);
            if (arc.colorType == ColorType::UNKNOWN)
                Error(Level::ARCS, arcName + " is UNKNOWN; an arc is TYPE_1 to TYPE_4 or DEAD_ZONE");
            else if (arc.colorType != ColorType::DEAD_ZONE && type >= colours)
                Error(Level::ARCS, arcName + " is " + Name(arc.colorType) + ", COLOR_SET has " +
                                       Plural(static_cast<std::size_t>(colours), "colour", "colours"));
            if (arc.subArcs.empty()) Error(Level::ARCS, arcName + " (" + Name(arc.colorType) + ") has no segments");
            const json& written = Member(list[a], Level::SUB_ARCS);
            for (std::size_t k = 0; k < arc.subArcs.size(); ++k) {
                const int s = arc.subArcs[k];
                if (k < written.size() && IntReadsAsZeroByAccident(written[k]))
                    Warning(Level::ARCS, arcName + ": " + written[k].dump() + " reads as segment 0");
                if (s < 0 || s >= segments_) {
                    Error(Level::ARCS, "segment " + std::to_string(s) + " is outside the ring (0 to " +
                                           std::to_string(segments_ - 1) + ")");
                    continue;
                }
                int& o = owner[static_cast<std::size_t>(s)];
                if (o == static_cast<int>(a) + 1)
                    Error(Level::ARCS, "segment " + std::to_string(s) + " is listed twice in " + arcName);
                else if (o != 0)
                    Error(Level::ARCS, "segment " + std::to_string(s) + " is in two arcs");
                else
                    o = static_cast<int>(a) + 1;
            }
        }
        if (ColouredArcs() == 0) Error(Level::ARCS, "no coloured arc");
        if (level_.goal != GoalType::FILL_HEALTH)  // there it is an error of the goal
            for (ColorType t : ColoursWithTwoArcs())
                Warning(Level::ARCS, Name(t) + " has two arcs; hits and heals reach only the first");
        for (int c = 0; c < colours && c < static_cast<int>(MAX_COLOURS); ++c) {
            const auto t = static_cast<ColorType>(c);
            if (std::none_of(level_.arcs.begin(), level_.arcs.end(), [t](const ArcInfo& a) { return a.colorType == t; }))
                Error(Level::ARCS, Name(t) + " has no arc, so its balls can never be caught");
        }
        std::string uncovered;
        int count = 0;
        for (int s = 0; s < segments_; ++s) {
            if (owner[static_cast<std::size_t>(s)] != 0) continue;
            uncovered += (count++ ? ", " : "") + std::to_string(s);
        }
        if (count > 0)
            Warning(Level::ARCS, (count == 1 ? "segment " : "segments ") + uncovered + (count == 1 ? " is" : " are") +
                                     " in no arc");
    }

    void CheckEmitters() {
        const json& list = Member(d_, Level::EMITTERS);
        bool anyWeight = false;
        long long totalWeight = 0;  // of up to millions of entries of up to 2^31 - 1 each: no int holds it
        std::set<EmitterType> reported;
        for (std::size_t i = 0; i < level_.emitters.size(); ++i) {
            const EmitterStrategy& e = *level_.emitters[i];
            const json& f = Member(list[i], Level::EMITTER_FREQUENCY);
            if (IntReadsAsZeroByAccident(f))
                Warning(Level::EMITTERS, Name(e.Type()) + " has the weight " + f.dump() + ", which reads as 0");
            if (e.Frequency < 0)
                Error(Level::EMITTERS, Name(e.Type()) + " has the weight " + std::to_string(e.Frequency) +
                                           "; weights are 0 or more");
            if (e.Frequency <= 0) continue;  // never drawn, so its colour needs do not matter
            anyWeight = true;
            totalWeight += e.Frequency;
            const int needed = e.ColorsNeeded();
            if (level_.NumOfColors() > 0 && level_.NumOfColors() < needed && reported.insert(e.Type()).second)
                Error(Level::EMITTERS, Name(e.Type()) + " needs " + std::to_string(needed) + " colours, COLOR_SET has " +
                                           std::to_string(level_.NumOfColors()));
        }
        if (!anyWeight) Error(Level::EMITTERS, "no pattern has a weight above 0, so no ball ever comes");
        if (totalWeight > MAX_TOTAL_WEIGHT)
            Error(Level::EMITTERS, "the weights add up to " + std::to_string(totalWeight) + "; at most " +
                                       std::to_string(MAX_TOTAL_WEIGHT) + " (a weight is a share of the draws)");
    }

    void CheckBall() {
        const json& ball = Member(d_, Level::BALL);
        auto written = [&](std::string_view key, float value) {
            const json& v = Member(ball, key);
            return v.is_null() ? Number(value) : v.dump();
        };
        if (!(level_.minBallSpeed > 0))
            Error(Level::BALL, "MIN_BALL_SPEED must be above 0, is " + written(Level::MIN_BALL_SPEED, level_.minBallSpeed));
        if (!(level_.maxBallSpeed > 0))
            Error(Level::BALL, "MAX_BALL_SPEED must be above 0, is " + written(Level::MAX_BALL_SPEED, level_.maxBallSpeed));
        if (level_.minBallSpeed > level_.maxBallSpeed)
            Error(Level::BALL, "MIN_BALL_SPEED " + written(Level::MIN_BALL_SPEED, level_.minBallSpeed) +
                                   " is above MAX_BALL_SPEED " + written(Level::MAX_BALL_SPEED, level_.maxBallSpeed));
        if (level_.ballSpeedMultFactor < 0)
            Warning(Level::BALL, "BALL_SPEED_MULT_FACTOR " +
                                     written(Level::BALL_SPEED_MULT_FACTOR, level_.ballSpeedMultFactor) +
                                     " is negative: the balls never speed up");
        // Above 0 but so slow that a game drags on for ever (above 0 is said already).
        if (level_.minBallSpeed > 0 && level_.minBallSpeed < SLOWEST_BALL_SPEED)
            Error(Level::BALL, "MIN_BALL_SPEED " + written(Level::MIN_BALL_SPEED, level_.minBallSpeed) +
                                   " is too slow: a ball needs 45 seconds or more to reach the ring (at least " +
                                   Number(SLOWEST_BALL_SPEED) + ")");
        // The speed starts at the minimum and rises to the maximum, so the larger of the two is the top speed.
        const float top = std::max(level_.minBallSpeed, level_.maxBallSpeed);
        if (top > FASTEST_BALL_SPEED)
            Error(Level::BALL, "a top speed of " + written(level_.maxBallSpeed >= level_.minBallSpeed
                                                               ? Level::MAX_BALL_SPEED
                                                               : Level::MIN_BALL_SPEED,
                                                           top) +
                                   " lets a ball cross the ring between two frames, where it cannot be caught "
                                   "(at most " + Number(FASTEST_BALL_SPEED) + ")");
    }

    int ColouredArcs() const {
        return static_cast<int>(std::count_if(level_.arcs.begin(), level_.arcs.end(), [](const ArcInfo& a) {
            return a.colorType != ColorType::DEAD_ZONE && a.colorType != ColorType::UNKNOWN;
        }));
    }

    std::vector<ColorType> ColoursWithTwoArcs() const {
        std::map<ColorType, int> count;
        for (const ArcInfo& a : level_.arcs)
            if (a.colorType != ColorType::DEAD_ZONE && a.colorType != ColorType::UNKNOWN) ++count[a.colorType];
        std::vector<ColorType> out;
        for (const auto& [t, n] : count)
            if (n > 1) out.push_back(t);
        return out;
    }

    int number_;
    const json& d_;
    const Level& level_;
    int segments_;
    std::vector<LevelProblem>& out_;
};

// The emitter keeps the pattern it drew to follow the active one across a level change, so the first
// pattern change of a level may bring one of the level before. In a level with fewer colours its fixed
// colours have no arc (the ball is shown grey and can only hit).
void CheckCarriedOverPatterns(int number, const Level& previous, const Level& level, std::vector<LevelProblem>& out) {
    std::set<EmitterType> reported;
    for (const auto& e : previous.emitters) {
        const int needed = e->ColorsNeeded();
        if (e->Frequency <= 0 || level.NumOfColors() >= needed || !reported.insert(e->Type()).second) continue;
        out.push_back({number, true, std::string(Level::EMITTERS),
                       "the first pattern change may bring " + Name(e->Type()) + " from level " +
                           std::to_string(number - 1) + ", which needs " + std::to_string(needed) +
                           " colours; COLOR_SET has " + std::to_string(level.NumOfColors())});
    }
}

// The key whose name the reader could not look up, in the order the reader reads them; empty when every
// name is known.
std::string KeyOfUnknownName(const json& d) {
    auto unknown = [](const json& v, auto kind) {
        try {
            EnumUtils::FromString<decltype(kind)>(json_scalars::ReadText(v));
            return false;
        } catch (const EnumParseError&) {
            return true;
        }
    };
    if (unknown(Member(d, Level::GOAL_TYPE), GoalType{})) return std::string(Level::GOAL_TYPE);
    const json& arcs = Member(d, Level::ARCS);
    if (arcs.is_array())
        for (const json& a : arcs)
            if (unknown(Member(a, Level::COLOR_TYPE), ColorType{})) return std::string(Level::ARCS);
    const json& emitters = Member(d, Level::EMITTERS);
    if (emitters.is_array())
        for (const json& e : emitters)
            if (unknown(Member(e, Level::EMITTER_TYPE), EmitterType{})) return std::string(Level::EMITTERS);
    return {};
}

// The reader's own report, one line per level ("level N: ...") or one line for the whole file.
std::vector<LevelProblem> ProblemsOfReport(const std::string& report) {
    std::vector<LevelProblem> out;
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        std::string line = report.substr(start, end - start);
        start = end + 1;
        LevelProblem p{.fromReader = true};
        if (line.starts_with("level ")) {
            const std::size_t colon = line.find(": ");
            const std::string digits = line.substr(6, colon == std::string::npos ? 0 : colon - 6);
            const int n = json_scalars::ParseInt(digits);
            if (n > 0 && colon != std::string::npos) {
                p.level = n;
                line = line.substr(colon + 2);
            }
        }
        p.message = std::move(line);
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace

bool CheckedLevelFile::Usable() const {
    return std::none_of(problems.begin(), problems.end(), [](const LevelProblem& p) { return !p.warning; });
}

CheckedLevelFile CheckLevelFile(std::string_view text, const LevelCheckSettings& settings) {
    LevelFileCheck check(text, settings);
    while (check.Next()) {
    }
    return check.Take();
}

LevelFileCheck::LevelFileCheck(std::string_view text, LevelCheckSettings settings) : settings_(std::move(settings)) {
    result_.environment = std::make_unique<FixedLevelEnvironment>(settings_.palette, settings_.deadZone);
    // Read as LevelReaderProblems reads it: a file that does not read is one problem for the whole file.
    try {
        levels_ = LevelManager::ParseLevelFile(text);
    } catch (const std::exception& e) {
        report_ = e.what();
        EndRead();
        return;
    }
    if (levels_.empty()) {
        report_ = "the level file holds no levels";
        EndRead();
    }
}

bool LevelFileCheck::Next() {
    switch (phase_) {
        case Phase::Read: {
            const std::string line = LevelReaderProblem(levels_[next_], next_, *result_.environment);
            if (!line.empty()) {
                if (!report_.empty()) report_ += '\n';
                report_ += line;
            }
            if (++next_ >= levels_.size()) EndRead();
            break;
        }
        case Phase::Check:
            CheckLevel(next_);
            if (++next_ >= levels_.size()) {
                std::stable_sort(result_.problems.begin(), result_.problems.end(),
                                 [](const LevelProblem& a, const LevelProblem& b) { return a.level < b.level; });
                phase_ = Phase::Done;
            }
            break;
        case Phase::Done: break;
    }
    return phase_ != Phase::Done;
}

void LevelFileCheck::EndRead() {
    std::vector<LevelProblem>& problems = result_.problems;
    problems = ProblemsOfReport(report_);
    next_ = 0;
    if (std::any_of(problems.begin(), problems.end(), [](const LevelProblem& p) { return p.level == 0; })) {
        phase_ = Phase::Done;  // the file itself did not read: there are no levels to look into
        return;
    }
    for (LevelProblem& p : problems) {
        unreadable_.insert(p.level);
        // The name lookup's exact text says which name, not where it stands.
        if (p.message.starts_with("FromString<T>") && p.level <= static_cast<int>(levels_.size()))
            p.key = KeyOfUnknownName(levels_[static_cast<std::size_t>(p.level) - 1]);
    }
    phase_ = Phase::Check;
}

void LevelFileCheck::CheckLevel(std::size_t i) {
    std::vector<LevelProblem>& problems = result_.problems;
    const int number = static_cast<int>(i) + 1;
    CheckedLevel& checked = result_.levels.emplace_back(CheckedLevel{.number = number});
    if (unreadable_.contains(number)) {
        previous_ = nullptr;
        return;
    }
    checked.level = std::make_unique<Level>(number, levels_[i], *result_.environment);
    const Level& level = *checked.level;
    LevelChecker(number, levels_[i], level, settings_.segments, problems).Run();
    if (settings_.colorSetWarnings) {
        // Each palette colour once, in the order the set first names it: a colour listed again looks no
        // different the second time (that has a warning of its own), and comparing every two entries of a
        // long list took minutes. So the palette's size bounds the work, whatever the list's length.
        std::vector<Color> colours;
        std::set<int> seen;
        for (std::size_t k = 0; k < level.colorSet.size(); ++k)
            if (seen.insert(level.paletteIndices[k]).second) colours.push_back(level.colorSet[k]);
        for (std::string& m : settings_.colorSetWarnings(colours))
            problems.push_back({number, true, std::string(Level::COLOR_SET), std::move(m)});
    }
    if (previous_) CheckCarriedOverPatterns(number, *previous_, level, problems);
    previous_ = &level;
}

LevelCheckSettings RefusalCheckSettings(const LevelEnvironment& env) {
    return {.palette = env.Palette(), .deadZone = env.DeadZone(), .segments = GAME_RING_SEGMENTS};
}

std::string Refusal(const CheckedLevelFile& checked) {
    std::string lines;
    for (const LevelProblem& p : checked.problems) {
        if (p.warning) continue;
        if (!lines.empty()) lines += '\n';
        lines += FormatRefusal(p);
    }
    return lines;
}

std::string FormatRefusal(const LevelProblem& p) {
    if (!p.fromReader) return FormatProblem(p);
    return p.level > 0 ? "level " + std::to_string(p.level) + ": " + p.message : p.message;
}

std::string FormatProblem(const LevelProblem& p) {
    std::string line = p.warning ? "warning: " : "";
    if (p.level > 0) line += "level " + std::to_string(p.level) + ": ";
    if (!p.key.empty()) line += p.key + ": ";
    return line + p.message;
}

}  // namespace cr
