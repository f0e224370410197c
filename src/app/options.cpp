/*
 * Turns the command line into an Options value, or into one sentence about what is wrong with it.
 * ParseOptions walks the arguments once: it splits off an inline value, finds the branch for the
 * name and lets small lambdas fetch and check the value. Rules that join several options wait
 * until the loop is over, so they don't depend on the order of the arguments. The first mistake
 * ends the parse with error set, and the options read so far are then incomplete. HelpText
 * describes the options by hand, so a change to one needs the other.
 */
#include "app/options.h"

#include <charconv>

namespace cr::app {
namespace {

// The whole text has to be one number that fits T: "12x", "", " 5" and "+5" fail, and so does "-1"
// for an unsigned T. A failure can still have changed out, since "12x" stores 12 before the check
// for the end, so out counts only after true.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

// Cuts at the first x, so "540x960" gives 540 and 960, while "540x" leaves an empty height and
// "540x960x2" a height of "960x2", which ParseNumber turns down.
bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string inlineValue;
        bool hasInline = false;
        // Splits only names that begin with two dashes, and at the first equals sign, so a value
        // may hold more of them: --levels=a=b.json gives --levels and a=b.json. The argument -h=1
        // stays whole and ends as an unknown option.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasInline = true;
        }
        // Fetches the option's value from either spelling, --seed=7 or --seed 7. In the second
        // case it moves i onto the value, so that the loop doesn't read it as an option; call it
        // at most once per option.
        auto value = [&](std::string& out) -> bool {
            if (hasInline) {
                out = inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // An empty text is never what an option means: an empty --data-dir would quietly become the real save
        // folder, an empty --replay or --check-levels a plain game.
        auto text = [&](std::string& out, const char* what) -> bool {
            if (!value(out)) return false;
            if (out.empty()) {
                r.error = a + " needs " + what + ", not an empty text";
                return false;
            }
            return true;
        };
        // One test for --frames and --at-frame, so both keep the same limits; the wording in
        // frameRange uses the same constant.
        const auto frameCount = [&](const std::string& v, std::uint64_t& out) {
            return ParseNumber(v, out) && out >= 1 && out <= MAX_FRAMES;
        };
        const std::string frameRange = "from 1 to " + std::to_string(MAX_FRAMES);
        // Names that take no value; a new one must join this list, or its inline value would be
        // dropped without a word. --autoplay is left out because it may have one.
        const bool flag = a == "--headless" || a == "--debug" || a == "--json" || a == "--help" || a == "-h" ||
                          a == "--version";
        // The comma operator sets the error first and then returns r; many returns below use the
        // same form.
        if (flag && hasInline) return r.error = a + " takes no value", r;
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") {
            o.autoplay = true;
            // Only the inline form sets a mode. The next argument isn't looked at, so --autoplay
            // expert turns autoplay on and then stops at expert as an unknown option.
            if (hasInline) {
                if (inlineValue != "human" && inlineValue != "beginner" && inlineValue != "casual" &&
                    inlineValue != "expert")
                    return r.error = "--autoplay takes no value or =human, =beginner, =casual, =expert", r;
                o.autoplayMode = inlineValue;
            }
        } else if (a == "--debug") o.debug = true;
        else if (a == "--json") o.checkLevelsJson = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--seed") {
            // 32 bits wide, so seeds run from 0 to 4294967295, and 4294967296 is an error instead
            // of wrapping round to 0.
            std::uint32_t s = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, s)) return r.error = "--seed needs a whole number, not '" + v + "'", r;
            o.seed = s;
        } else if (a == "--frames") {
            // 0 does not mean "no limit": a headless run always ends.
            std::uint64_t n = 0;
            if (!value(v)) return r;
            if (!frameCount(v, n)) return r.error = "--frames needs a whole number " + frameRange + ", not '" + v + "'", r;
            o.frames = n;
        } else if (a == "--start-level" || a == "--stop-after-games") {
            // Both options share the range test, and the conditional expression below picks which
            // field gets n; an option that isn't given stays empty.
            int n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n) || n < 1) return r.error = a + " needs a whole number from 1, not '" + v + "'", r;
            (a == "--start-level" ? o.startLevel : o.stopAfterGames) = n;
        } else if (a == "--at-frame") {
            if (!value(v)) return r;
            if (!frameCount(v, o.screenshotFrame))
                return r.error = "--at-frame needs a frame number " + frameRange + ", not '" + v + "'", r;
        } else if (a == "--video-fps") {
            if (!value(v)) return r;
            if (!ParseNumber(v, o.videoFps) || o.videoFps < 1 || o.videoFps > 60)
                return r.error = "--video-fps needs a whole number from 1 to 60, not '" + v + "'", r;
        } else if (a == "--window") {
            if (!value(v)) return r;
            if (!ParseSize(v, o.windowWidth, o.windowHeight)) return r.error = "--window needs WxH, like 540x960", r;
            o.windowGiven = true;
        } else if (a == "--renderer") {
            if (!text(o.renderer, "software or gpu")) return r;
            if (o.renderer != "software" && o.renderer != "gpu")
                return r.error = "--renderer takes software or gpu, not '" + o.renderer + "'", r;
        } else if (a == "--data-dir") { if (!text(o.dataDir, "a folder")) return r; }
        else if (a == "--summary") { if (!text(o.summaryFile, "a file name")) return r; }
        else if (a == "--screenshot") { if (!text(o.screenshotFile, "a file name")) return r; }
        else if (a == "--draw-list") { if (!text(o.drawListFile, "a file name")) return r; }
        else if (a == "--video") { if (!text(o.videoFile, "a file name")) return r; }
        else if (a == "--check-levels") { if (!text(o.checkLevelsFile, "a file name")) return r; }
        else if (a == "--levels") { if (!text(o.levelsFile, "a file name")) return r; }
        else if (a == "--texts") { if (!text(o.textsFile, "a file name")) return r; }
        else if (a == "--record") { if (!text(o.recordFile, "a file name")) return r; }
        else if (a == "--replay") { if (!text(o.replayFile, "a file name")) return r; }
        else if (a == "--font") { if (!text(o.font, "a file name")) return r; }
        else if (a == "--scene") { if (!text(o.scene, "a scene name")) return r; }
        else if (a == "--view") { if (!text(o.view, "a view name")) return r; }
        else if (a == "--audio-out") { if (!text(o.audioOutFile, "a file name")) return r; }
        else {
            // Quotes args[i] and not a, which has lost its inline part; no branch has fetched a
            // value here, so i still points at the option.
            r.error = "unknown option '" + args[i] + "' (see --help)";
            return r;
        }
    }
    if (o.checkLevelsJson && o.checkLevelsFile.empty()) return r.error = "--json goes with --check-levels FILE", r;
    // A clip or a screenshot is drawn by the window backend, so a replay that makes one keeps the window.
    if (!o.videoFile.empty() && o.headless) return r.error = "--video draws with the window; drop --headless", r;
    // Has to come before the --audio-out test at the end, which reads headless: --replay r
    // --audio-out s.wav passes without --headless. The --video test above sees headless as it was
    // typed.
    if (!o.replayFile.empty() && o.videoFile.empty() && o.screenshotFile.empty()) o.headless = true;
    // A draw list is one frame's, like a screenshot; a clip runs on to its end.
    if (!o.drawListFile.empty() && !o.videoFile.empty())
        return r.error = "--draw-list writes one frame (--at-frame N); it does not go with --video", r;
    // Without --frames there is nothing to compare. With --at-frame 10, --frames 9 is refused and
    // --frames 10 passes.
    if (!o.drawListFile.empty() && o.frames && *o.frames < o.screenshotFrame)
        return r.error = "--draw-list at frame " + std::to_string(o.screenshotFrame) + " needs --frames of at least that", r;
    if (!o.drawListFile.empty() && !o.checkLevelsFile.empty())
        return r.error = "--draw-list needs a run; it does not go with --check-levels", r;
    if (!o.audioOutFile.empty() && !o.headless) return r.error = "--audio-out goes with --headless (a window plays its sound)", r;
    return r;
}

// A raw string, so line breaks and spaces reach the reader just as they stand. Limits and defaults
// are typed in as plain text: a new MAX_FRAMES changes the error messages by itself but not the
// 1000000000 here, and the same goes for the defaults in Options.
std::string HelpText() {
    return R"(Chroma Ring - spin the ring so every ball meets its own colour.

Usage: chromaring [options]

  (no options)            play in a 540x960 portrait window
  --headless              no window; fixed 1/60 s frames (600 frames unless --frames says otherwise)
  --autoplay[=human]      the built-in player plays; =human plays with a human's reaction time
  --autoplay=beginner|casual|expert
                          the built-in player plays as a modelled person (assets/players.json)
  --seed N                seed of the random source (default: from the clock)
  --frames N              stop after N frames (1 to 1000000000)
  --data-dir DIR          where prefs.json and the analytics log live
                          (default: $XDG_DATA_HOME/chromaring or ~/.local/share/chromaring)
  --summary FILE          at exit, write a JSON summary of the run
  --screenshot FILE.png   save frame N (see --at-frame) as a PNG and exit
  --at-frame N            the frame --screenshot or --draw-list saves (default 1; at most 1000000000)
  --draw-list FILE        write frame N (see --at-frame) as JSON and exit: the screen, its safe area
                          and every item drawn (kind, text, rectangle in pixels from the top, colour);
                          with --headless, --window WxH gives the screen size
  --video FILE.webp       draw the run offscreen into an animated WebP (stops at --frames, default 600;
                          with --replay: the recording's size and length)
  --video-fps N           the clip's frames a second, 1 to 60 (default 30: every 2nd frame)
  --check-levels FILE     check a level file; exit 0 when usable, 1 with one line per problem
  --json                  with --check-levels: one JSON document instead, every level as the game
                          reads it (goal, colours, arcs, patterns, speeds) with its problems
  --levels FILE           play another level file
  --start-level N         start at level number N (a jump for testing; not saved)
  --stop-after-games N    stop once N games have ended (the summary lists each one)
  --texts FILE            use another text file
  --debug                 debug keys and the debug panel
  --record FILE           record the run's input
  --replay FILE           replay a recorded run (headless unless it makes a clip or a screenshot;
                          its frames lie below 1000000000)
  --view NAME             open a view first: menu, play, pause, gameover, complete, settings, info
  --window WxH            window size in pixels (default 540x960; headless: the screen, default 1080x1920)
  --renderer software|gpu our own CPU painter, or OpenGL even where the CPU draws it
                          (default: the GPU, or the CPU painter where there is none)
  --font FILE             the font for all text (default: DejaVu Sans)
  --scene showcase        draw the engine's test scene instead of the game
  --audio-out FILE.wav    headless: mix every sound of the run, music included, into a 48 kHz WAV
  --help, --version       this text; the version
)";
}

}  // namespace cr::app
