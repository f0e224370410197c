#pragma once
// Recorded runs: the seed, the screen size and every frame's input as JSON lines. Played back on the
// headless backend with the same seed, a run ends in the same state, bit for bit.
//
// File: a first line {"chromaring_replay":1,"seed":S,"width":W,"height":H}, with the play settings that
// change what happens when they are not the defaults ("drag_sensitivity", "game_speed" in percent,
// "reduce_motion" 1, which shortens the slides), then one line per frame that had any input or a length
// other than 1/60 s: {"f":N,"t":dt,"p":[x,y],"d":1,"h":1,"u":1,"k":["R"],"kh":["Left"],"tn":-0.5} (keys
// present only when set: "k" the keys pressed in the frame, "kh" those held, "tn" the pad's turn).
// Recordings made before keys were held lack "kh" and "tn" and read as they did. Frames not listed had no
// input and the fixed length; the last line is the run's last frame, listed even when it had nothing, so
// that a playback stops where the run did. Frame numbers lie
// below MAX_FRAMES (app/options.h), and no line nests deeper than MAX_JSON_NESTING.

#include <bitset>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/input.h"

namespace cr::app {

struct ReplayHeader {
    std::uint32_t seed = 1;
    int width = 1080, height = 1920;
    // The play settings of the recorded run; recordings without them were made at the defaults.
    int dragSensitivity = 100;
    int gameSpeed = 100;
    bool reduceMotion = false;
};

class ReplayRecorder {
public:
    // Opens the file; false (with a reason) when it cannot be written.
    bool Open(const std::string& file, const ReplayHeader& header, std::string& error);
    void Frame(std::uint64_t frame, const InputState& input, float deltaTime);
    // Ends the file with the run's last frame when it had nothing to list, so a playback runs as long.
    ~ReplayRecorder();

private:
    std::ofstream out_;
    std::optional<std::uint64_t> unlistedLast_;  // the latest frame, when it was left out
};

struct ReplayFrame {
    InputState input;
    std::optional<float> deltaTime;
};

struct Replay {
    ReplayHeader header;
    std::map<std::uint64_t, ReplayFrame> frames;
    std::uint64_t lastFrame = 0;
};

// Reads a replay from its text; nothing (with the line and the reason) when it is not one.
std::optional<Replay> ParseReplay(const std::string& text, std::string& error);

}  // namespace cr::app
