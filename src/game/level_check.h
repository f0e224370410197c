#pragma once
// The level file as a level designer needs it checked: read with the game's own reader (a level it cannot
// read is reported in the reader's words), then checked for what the reader trusts: that every colour an
// arc or a pattern uses is in the level's colour set, that the arcs cover the ring's segments once each,
// that the weights, speeds and goals make a playable level. One problem per finding, naming the level and
// the key; warnings do not make the file unusable.

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level.h"
#include "game/level_environment.h"
#include "platform/math.h"

namespace cr {

// The segments of the ring the game builds (scene::RING_SEGMENTS; app/check_levels.cpp holds the two equal).
inline constexpr int GAME_RING_SEGMENTS = 12;
// The most the weights of one level may add up to: the emitter draws from a table with one entry per unit
// of weight, so 10,000 is 80 kB, and a weight of 1 still comes once in 10,000 draws.
inline constexpr int MAX_TOTAL_WEIGHT = 10'000;
// Ball speeds, in world units a second, at which a ball can be caught. Slower than the first, a ball takes
// 45 seconds or more from where its wave starts (6 units out) to the ring (1.5); faster than the second, it
// can pass the band between two frames (see level_check.cpp).
inline constexpr float SLOWEST_BALL_SPEED = 0.1f;
inline constexpr float FASTEST_BALL_SPEED = 10.0f;

struct LevelProblem {
    int level = 0;         // the level number (from 1); 0 for the file as a whole
    bool warning = false;  // the level plays, but probably not as meant
    std::string key;       // the level file's key it is about; empty when the message names its own
    std::string message;   // what is wrong, or the reader's own message
    bool fromReader = false;  // the reader could not read the file or the level; `message` is its own text
};

// The ring the file is checked against.
struct LevelCheckSettings {
    std::vector<Color> palette;
    Color deadZone;
    int segments = 0;
    // More warnings about one level's colour set (the app adds how colour-blind players see it), each
    // filed under COLOR_SET; none by default. It is given each colour of the set once, in the order the set
    // first names it, so a long list costs no more than the palette's size.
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

// The same check a level at a time, for a caller that must not hold its thread for the whole file (the
// page's start): Next until it is false, then Take. CheckLevelFile is this run to its end.
class LevelFileCheck {
public:
    LevelFileCheck(std::string_view text, LevelCheckSettings settings);
    // Reads or checks the next level; false once the whole file is done.
    bool Next();
    CheckedLevelFile Take() { return std::move(result_); }
    // The parsed level array, for a caller that goes on to play the file it checked (null when the file
    // did not read).
    nlohmann::json TakeLevels() { return std::move(levels_); }

private:
    enum class Phase { Read, Check, Done };
    // The reader has seen every level: its report becomes the first problems.
    void EndRead();
    void CheckLevel(std::size_t index);

    LevelCheckSettings settings_;
    CheckedLevelFile result_;
    nlohmann::json levels_;
    std::string report_;  // the reader's lines so far
    std::set<int> unreadable_;
    const Level* previous_ = nullptr;  // the level checked last, when it read
    std::size_t next_ = 0;
    Phase phase_ = Phase::Read;
};

// What the game refuses to start with: each error (no warnings) as the reader or the check words it, one
// a line; empty for a usable file. RefusalCheckSettings: the check against the game's ring in `env`.
std::string Refusal(const CheckedLevelFile& checked);
LevelCheckSettings RefusalCheckSettings(const LevelEnvironment& env);

// "level 3: ARCS: segment 4 is in two arcs", "warning: level 2: ...", or the bare message for the file.
std::string FormatProblem(const LevelProblem& problem);
// The line the game gives when it refuses a file: the reader's problems exactly as the reader words them
// ("level 2: FromString<T> ..."), the others as FormatProblem.
std::string FormatRefusal(const LevelProblem& problem);

}  // namespace cr
