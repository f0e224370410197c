/*
 * Turns a run's input into JSON lines and reads such text back into a Replay. The recorder writes
 * its header once, then takes the frames in order and leaves out those with no input and the fixed
 * length, remembering only the latest of these so that the end of the run is not lost. Reading
 * goes line by line, header first and then frames with rising numbers. It gives up at the first
 * line that breaks a rule, so a caller gets a whole replay or none.
 */
#include "app/replay.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "game/types.h"
#include "platform/json_depth.h"

namespace cr::app {
namespace {

// A name's position is the number of its Key and the bit tested or set in the key sets, so the
// order must follow the enum. The check below catches a missing name, not two in the wrong order.
// The names are also what recordings hold: renaming one makes files that use it unreadable.
constexpr const char* KEY_NAMES[] = {"Back", "R",     "Plus", "KeypadPlus", "Minus", "KeypadMinus",
                                     "B",    "G",     "CameBack", "Left",   "Right", "Up",
                                     "Down", "Tab",   "BackTab",  "Confirm"};
static_assert(std::size(KEY_NAMES) == static_cast<std::size_t>(Key::Count));
// Compared with == when recording, so a frame counts as fixed only when its length is this very
// float; a length that is merely close is written out as "t".
constexpr float FIXED_FRAME = 1.0f / 60.0f;

// A pointer flag holds 1. Read as value<int> would (a boolean or a number, truncated; other kinds throw), but a
// fraction is compared as it stands: turning a huge one such as 1e300 into an int is undefined behaviour.
bool Flag(const nlohmann::json& line, const char* key) {
    const auto it = line.find(key);
    if (it == line.end()) return false;
    // Both bounds together stand for truncation to 1: 1.9 counts as set, 0.9 and 2.0 do not.
    if (it->is_number_float()) return it->get<double>() >= 1 && it->get<double>() < 2;
    // A string, list or null throws here; ParseReplay catches it and refuses the recording.
    return it->get<int>() == 1;
}

nlohmann::json KeyList(const std::bitset<static_cast<std::size_t>(Key::Count)>& keys) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t k = 0; k < std::size(KEY_NAMES); ++k)
        if (keys.test(k)) list.push_back(KEY_NAMES[k]);
    return list;
}

// Reads a list of key names into `keys`; false (with the reason) when it is not one.
bool ReadKeyList(const nlohmann::json& list, std::bitset<static_cast<std::size_t>(Key::Count)>& keys,
                 std::string& why) {
    // Set up front so that both early returns carry it. It is still there after a success, so
    // callers look at it only when the result is false.
    why = "bad keys";
    if (!list.is_array()) return false;
    for (const auto& k : list) {
        if (!k.is_string()) return false;
        bool known = false;
        for (std::size_t i = 0; i < std::size(KEY_NAMES); ++i)
            if (k.get<std::string>() == KEY_NAMES[i]) {
                // Bits are only added, so a name listed twice does no harm. After a failure the
                // names before the bad one stay set, and the caller drops the whole frame.
                keys.set(i);
                known = true;
            }
        if (!known) {
            why = "unknown key " + k.get<std::string>();
            return false;
        }
    }
    return true;
}

}  // namespace

// Does the reading, and may throw out of the JSON library. ParseReplay turns that into an error,
// so callers go through ParseReplay.
std::optional<Replay> ParseReplayLines(const std::string& text, std::string& error);

bool ReplayRecorder::Open(const std::string& file, const ReplayHeader& header, std::string& error) {
    out_.open(file, std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording to " + file;
        return false;
    }
    nlohmann::json h = {{"chromaring_replay", 1}, {"seed", header.seed}, {"width", header.width}, {"height", header.height}};
    // A setting left out here is read back as the fallback written in the parser (100, 100 and
    // off), so those fallbacks and the defaults in ReplayHeader must stay equal.
    const ReplayHeader defaults;
    if (header.dragSensitivity != defaults.dragSensitivity) h["drag_sensitivity"] = header.dragSensitivity;
    if (header.gameSpeed != defaults.gameSpeed) h["game_speed"] = header.gameSpeed;
    if (header.reduceMotion) h["reduce_motion"] = 1;
    out_ << h.dump() << '\n';
    return true;
}

ReplayRecorder::~ReplayRecorder() {
    // If the last input came at frame 40 and the run went on quietly to frame 99, this adds
    // {"f":99}. It runs before out_ is destroyed, so the stream can still take the line.
    if (out_ && unlistedLast_) out_ << nlohmann::json{{"f", *unlistedLast_}}.dump() << '\n';
}

// Frame numbers must rise from call to call, since the parser refuses a number that repeats or
// goes back.
void ReplayRecorder::Frame(std::uint64_t frame, const InputState& in, float deltaTime) {
    if (!out_) return;
    // The pointer's position is not looked at: a pointer that moves without being pressed, held or
    // released leaves the frame quiet, and its position is not kept.
    const bool quiet = !in.pointerDown && !in.pointerHeld && !in.pointerUp && !in.AnyKeyOrPad();
    // Cleared for every frame, so a listed frame leaves nothing for the destructor. Otherwise an
    // older number would follow it at the end of the file and be refused as out of order.
    unlistedLast_.reset();
    if (quiet && deltaTime == FIXED_FRAME) {
        unlistedLast_ = frame;
        return;
    }
    nlohmann::json j = {{"f", frame}};
    // A quiet frame of another length also gets here and is written with "f" and "t" alone.
    if (deltaTime != FIXED_FRAME) j["t"] = deltaTime;
    if (!quiet) j["p"] = {in.pointer.x, in.pointer.y};
    if (in.pointerDown) j["d"] = 1;
    if (in.pointerHeld) j["h"] = 1;
    if (in.pointerUp) j["u"] = 1;
    if (in.keysDown.any()) j["k"] = KeyList(in.keysDown);
    if (in.keysHeld.any()) j["kh"] = KeyList(in.keysHeld);
    if (in.turn != 0) j["tn"] = in.turn;
    out_ << j.dump() << '\n';
    out_.flush();  // a run that is killed keeps what it recorded
}

std::optional<Replay> ParseReplay(const std::string& text, std::string& error) {
    try {
        return ParseReplayLines(text, error);
    } catch (const std::exception& e) {  // a value of the wrong kind somewhere in a line
        // This reason names no line, because the line count is gone once the exception has left
        // ParseReplayLines.
        error = std::string("not a valid recording: ") + e.what();
        return std::nullopt;
    }
}

std::optional<Replay> ParseReplayLines(const std::string& text, std::string& error) {
    Replay r;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool haveHeader = false;
    while (std::getline(in, line)) {
        ++lineNo;
        // Blank lines are passed over but counted, so reported numbers match the file. The \r is
        // what getline leaves of an empty line that ends in \r\n.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        // Measured before parsing: copying a value (j.value below) recurses once per level of nesting.
        if (JsonNesting(line) > MAX_JSON_NESTING)
            return fail("nested deeper than " + std::to_string(MAX_JSON_NESTING) + " levels");
        // With the last argument false, a syntax error gives a discarded value instead of an
        // exception.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
        if (!haveHeader) {
            if (!j.contains("chromaring_replay")) return fail("not a Chroma Ring recording");
            const auto seed = j.value("seed", nlohmann::json());
            // The range is checked in 64 bits before narrowing: 4294967295 passes, while
            // 4294967296 is refused rather than becoming seed 0. Negative numbers and fractions
            // already fail the first test.
            if (!seed.is_number_unsigned() || seed.get<std::uint64_t>() > 0xFFFFFFFFu) return fail("no valid seed");
            r.header.seed = seed.get<std::uint32_t>();
            const auto w = j.value("width", nlohmann::json(1080)), h = j.value("height", nlohmann::json(1920));
            // Checked in 64 bits before the values become int, with 1 and 16384 both allowed. A
            // missing size falls back to 1080 by 1920.
            if (!w.is_number_integer() || !h.is_number_integer() || w.get<std::int64_t>() < 1 ||
                h.get<std::int64_t>() < 1 || w.get<std::int64_t>() > 16384 || h.get<std::int64_t>() > 16384)
                return fail("no valid screen size");
            r.header.width = w.get<int>();
            r.header.height = h.get<int>();
            // Percentages the game knows are 50..200; the game brings them to its steps.
            const auto percent = [&j](const char* key, int fallback, int& out) {
                const auto v = j.value(key, nlohmann::json(fallback));
                // A whole number is required, so 80.0 is refused though 80 passes.
                if (!v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > 1000) return false;
                out = v.get<int>();
                return true;
            };
            if (!percent("drag_sensitivity", 100, r.header.dragSensitivity)) return fail("bad drag_sensitivity");
            if (!percent("game_speed", 100, r.header.gameSpeed)) return fail("bad game_speed");
            r.header.reduceMotion = Flag(j, "reduce_motion");
            haveHeader = true;
            continue;
        }
        const auto f = j.value("f", nlohmann::json());
        if (!f.is_number_unsigned()) return fail("no frame number");
        const std::uint64_t frame = f.get<std::uint64_t>();
        // The run stops on the frame after the last one listed, so that one must be a frame a run may reach.
        if (frame >= MAX_FRAMES)
            return fail("frame " + std::to_string(frame) + " is beyond the last a run may have (" +
                        std::to_string(MAX_FRAMES - 1) + ")");
        // lastFrame starts at 0, so without the test for an empty map a recording that begins with
        // frame 0 would be refused. After that, 5 followed by 5 or by 4 fails.
        if (!r.frames.empty() && frame <= r.lastFrame) return fail("frames out of order");
        // Keys missing from the line leave the defaults: deltaTime stays empty, which stands for
        // the fixed length.
        ReplayFrame rf;
        if (j.contains("t")) {
            if (!j["t"].is_number() || !(j["t"].get<double>() >= 0) || j["t"].get<double>() > 10)
                return fail("bad frame time");
            rf.deltaTime = j["t"].get<float>();
        }
        if (j.contains("p")) {
            const auto& p = j["p"];
            // Beyond the float range a position would become infinite (and could not be recorded again).
            const auto fits = [](const nlohmann::json& v) {
                return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
            };
            if (!p.is_array() || p.size() != 2 || !fits(p[0]) || !fits(p[1])) return fail("bad pointer position");
            rf.input.pointer = {p[0].get<float>(), p[1].get<float>()};
        }
        rf.input.pointerDown = Flag(j, "d");
        rf.input.pointerHeld = Flag(j, "h");
        rf.input.pointerUp = Flag(j, "u");
        std::string why;
        if (j.contains("k") && !ReadKeyList(j["k"], rf.input.keysDown, why)) return fail(why);
        if (j.contains("kh") && !ReadKeyList(j["kh"], rf.input.keysHeld, why)) return fail(why);
        if (j.contains("tn")) {
            const auto& tn = j["tn"];
            if (!tn.is_number() || !(std::abs(tn.get<double>()) <= 1)) return fail("bad pad turn");
            rf.input.turn = tn.get<float>();
        }
        r.frames[frame] = rf;
        r.lastFrame = frame;
    }
    // Reached by a text of blank lines only. A header with no frames is a valid replay, with
    // lastFrame 0.
    if (!haveHeader) {
        error = "empty recording";
        return std::nullopt;
    }
    return r;
}

}  // namespace cr::app
