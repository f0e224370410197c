#pragma once
// The command line. Tests, tools and CI scripts rely on these options and on the summary's keys.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cr::app {

// The most frames a run may be given (--frames, --at-frame, a recording's last frame): about 193 days of
// game time, or hours of a headless run at full speed, so no real run comes near it and no mistyped number
// keeps a machine busy for ever.
inline constexpr std::uint64_t MAX_FRAMES = 1'000'000'000;

struct Options {
    bool headless = false;
    bool autoplay = false;
    std::string autoplayMode;             // "", "human", or a player profile: "beginner", "casual", "expert"
    std::optional<std::uint32_t> seed;    // none: from the clock
    std::optional<std::uint64_t> frames;  // stop after this many frames (1 to MAX_FRAMES)
    std::string dataDir;                  // empty: the per-user data folder
    std::string summaryFile;
    std::string screenshotFile;
    std::uint64_t screenshotFrame = 1;    // --at-frame: also the frame --draw-list writes
    std::string drawListFile;             // frame N's draw list as JSON
    std::string videoFile;                // an animated WebP of the run, drawn offscreen
    int videoFps = 30;                    // 1 to 60: keeps every (60 / fps)th frame of the run
    std::string checkLevelsFile;
    bool checkLevelsJson = false;        // --json: the check as one JSON document
    std::optional<int> startLevel;        // level number to start at (a jump, not saved)
    std::optional<int> stopAfterGames;    // stop once this many games have ended
    std::string levelsFile;
    std::string textsFile;
    bool debug = false;
    std::string recordFile;
    std::string replayFile;
    std::string scene = "game";           // "showcase": the engine's drawing test scene
    std::string view;                     // open this view first (screenshots of every screen)
    int windowWidth = 540, windowHeight = 960;
    bool windowGiven = false;             // --window was on the command line (headless: the screen size)
    std::string renderer;                 // "software" forces the software renderer; "gpu" or empty: the default
    std::string font;
    std::string audioOutFile;             // headless: mix every sound of the run into this 48 kHz WAV
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // not empty: the command line was wrong
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace cr::app
