#include "app/app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/check_levels.h"
#include "app/options.h"
#include "app/replay.h"
#include "app/session.h"
#include "app/stop_signals.h"
#include "game/game_data.h"
#include "platform/draw/draw_list_json.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/native/prefs_file.h"
#include "scene/view_table.h"
#ifdef CHROMARING_HAVE_SDL
#include "platform/sdl/sdl_factory.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/webp_clip.h"
#endif

namespace cr::app {
namespace {

constexpr std::uint64_t DEFAULT_HEADLESS_FRAMES = 600;


std::filesystem::path DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "chromaring";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/chromaring";
    return std::filesystem::current_path() / "chromaring-data";
}

std::uint32_t ClockSeed() {
    const auto t = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(t ^ (t >> 32));
}

// 0: no limit, which only a window run has (its player closes it). A headless run always ends: after
// --frames, on the frame after a recording's last (ParseReplay keeps that below MAX_FRAMES), or after the
// default count.
std::uint64_t FrameLimit(const Options& opt, const std::optional<Replay>& replay) {
    if (opt.frames) return *opt.frames;
    // A replay's screenshot or draw list may be of a frame after its last input.
    if (replay)
        return std::max<std::uint64_t>(replay->lastFrame + 1,
                                       opt.screenshotFile.empty() && opt.drawListFile.empty() ? 0 : opt.screenshotFrame);
    // A run that writes a draw list stops at that frame, however far on it is.
    if (opt.headless && !opt.drawListFile.empty()) return std::max(DEFAULT_HEADLESS_FRAMES, opt.screenshotFrame);
    return opt.headless || !opt.videoFile.empty() ? DEFAULT_HEADLESS_FRAMES : 0;
}

// The headless backend (playing a recording's input when there is one) or the window, opened; null
// with a reason when it cannot be.
std::unique_ptr<Backend> OpenBackend(const Options& opt, const std::optional<Replay>& replay, std::string& error) {
    std::unique_ptr<Backend> backend;
    BackendSettings bs;
    if (opt.headless) {
        auto headless = std::make_unique<HeadlessBackend>();
        bs.width = opt.windowGiven ? opt.windowWidth : 1080;
        bs.height = opt.windowGiven ? opt.windowHeight : 1920;
        if (replay) {
            bs.width = replay->header.width;
            bs.height = replay->header.height;
            const auto frames = replay->frames;
            headless->SetScript([frames](std::uint64_t frame, InputState& in) {
                auto it = frames.find(frame);
                in = it != frames.end() ? it->second.input : InputState{};
            });
            headless->SetFrameTimes([frames](std::uint64_t frame) {
                auto it = frames.find(frame);
                return it != frames.end() && it->second.deltaTime ? *it->second.deltaTime
                                                                  : HeadlessBackend::FRAME_TIME;
            });
        }
        // The run's sound, mixed as the window would play it, into a file.
        if (!opt.audioOutFile.empty() && !headless->RecordSound(opt.audioOutFile, error)) return nullptr;
        backend = std::move(headless);
    } else {
#ifdef CHROMARING_HAVE_SDL
        // A clip is drawn offscreen: no window appears while it is made.
        if (!opt.videoFile.empty()) setenv("SDL_VIDEODRIVER", "dummy", 1);
        backend = CreateSdlBackend();
        bs.width = opt.windowWidth;
        bs.height = opt.windowHeight;
        // A recording's pointer positions are pixels of its own screen, so a replayed clip draws at that size.
        if (replay) {
            bs.width = replay->header.width;
            bs.height = replay->header.height;
        }
#else
        error = "this build has no window; run it with --headless";
        return nullptr;
#endif
    }
    bs.renderer = opt.renderer;
    bs.fontPath = opt.font;
    if (!opt.screenshotFile.empty() || !opt.videoFile.empty()) bs.vsync = false;
    if (!backend->Init(bs, error)) return nullptr;
    return backend;
}

bool WriteJson(const std::string& file, const nlohmann::json& json, int indent) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) return false;
    out << json.dump(indent) << '\n';
    return static_cast<bool>(out);
}

}  // namespace

int RunApp(const std::vector<std::string>& args) {
    std::string error;
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "chromaring: " << parsed.error << '\n';
        return 2;
    }
    const Options& opt = parsed.options;
    if (opt.help) {
        std::cout << HelpText();
        return 0;
    }
    if (opt.version) {
        std::cout << "chromaring " << CHROMARING_VERSION << '\n';
        return 0;
    }

    if (!opt.view.empty() && !scene::FindView(opt.view)) {
        std::cerr << "chromaring: --view takes one of " << scene::ViewNames() << ", not '" << opt.view << "'\n";
        return 2;
    }

    if (!opt.checkLevelsFile.empty()) return CheckLevelsCommand({opt.checkLevelsFile, opt.checkLevelsJson}, std::cout);
    const StopSignals signals;  // from here on a run ends cleanly on SIGTERM or SIGINT

    std::optional<Replay> replay;
    if (!opt.replayFile.empty()) {
        const auto text = ReadFile(opt.replayFile);
        if (!text) {
            std::cerr << "chromaring: cannot read the recording " << opt.replayFile << '\n';
            return 1;
        }
        replay = ParseReplay(*text, error);
        if (!replay) {
            std::cerr << "chromaring: " << opt.replayFile << ": " << error << '\n';
            return 1;
        }
    }

    std::unique_ptr<Backend> backend = OpenBackend(opt, replay, error);
    if (!backend) {
        std::cerr << "chromaring: " << error << '\n';
        return 2;
    }
    // A window measures its frames by the wall clock; a run that captures a frame steps a fixed 1/60 s
    // instead, so frame N is the same moment on every machine.
    const bool fixedStep =
        !opt.headless && (!opt.screenshotFile.empty() || !opt.drawListFile.empty() || !opt.videoFile.empty());
    const std::filesystem::path dataDir = opt.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(opt.dataDir);

    SessionSettings settings{
        .options = opt,
        .prefsStorage = std::make_unique<FilePrefsStorage>(dataDir),
        .dataDir = dataDir,
        .seed = replay ? replay->header.seed : opt.seed ? *opt.seed : ClockSeed(),
        .clocksFollowFrames = opt.headless || fixedStep,
        .frameLimit = FrameLimit(opt, replay),
        .drawListFrame = opt.drawListFile.empty() ? 0 : opt.screenshotFrame,
        // Only a person playing live sees it: every other run keeps its frames and state hash.
        .firstLevelDemo = !opt.headless && !opt.autoplay && !replay && opt.recordFile.empty() && !fixedStep &&
                          !opt.startLevel,
    };
    const std::uint32_t seed = settings.seed;
    ReplayRecorder recorder;
    if (!opt.recordFile.empty())
        settings.onFrameInput = [&recorder](std::uint64_t frame, const InputState& in, float dt) {
            recorder.Frame(frame, in, dt);
        };
    Session session(*backend, std::move(settings));
    if (!session.Start(error)) {
        std::cerr << "chromaring: " << error << '\n';
        backend->Shutdown();
        return 1;
    }
    // A replay plays with the settings it was recorded with, and a recording keeps this run's.
    if (replay && GameData::gd)
        GameData::gd->UseForThisRun(replay->header.dragSensitivity, replay->header.gameSpeed,
                                    replay->header.reduceMotion);
    const GameData* data = GameData::gd;
    if (!opt.recordFile.empty() &&
        !recorder.Open(opt.recordFile,
                       {.seed = seed,
                        .width = backend->ScreenWidth(),
                        .height = backend->ScreenHeight(),
                        .dragSensitivity = data ? data->dragSensitivity : GameData::DEFAULT_SENSITIVITY,
                        .gameSpeed = data ? data->gameSpeed : GameData::DEFAULT_GAME_SPEED,
                        .reduceMotion = data && data->isReduceMotionOn},
                       error)) {
        std::cerr << "chromaring: " << error << '\n';
        backend->Shutdown();
        return 1;
    }

#ifdef CHROMARING_HAVE_SDL
    sdl::WebpClip clip;
    auto* window = dynamic_cast<sdl::SdlBackend*>(backend.get());
    if (!opt.videoFile.empty() &&
        (!window || !clip.Open(backend->ScreenWidth(), backend->ScreenHeight(), opt.videoFps, error))) {
        std::cerr << "chromaring: " << (window ? error : "--video needs the window backend") << '\n';
        backend->Shutdown();
        return 1;
    }
#else
    if (!opt.videoFile.empty()) {
        std::cerr << "chromaring: this build has no window, so it cannot make a clip\n";
        backend->Shutdown();
        return 2;
    }
#endif

    InputState input;
    float dt = 0;
    int exitCode = 0;
    std::uint64_t frame = 0;  // frames the backend has given so far
    while (!StopSignals::Asked() && backend->Frame(input, dt)) {
        // A replayed clip or screenshot draws with the window, so the recording's input and steps replace
        // the window's.
        const bool replayedCapture = replay && fixedStep;
        if (replayedCapture) {
            auto it = replay->frames.find(frame);
            input = it != replay->frames.end() ? it->second.input : InputState{};
            dt = it != replay->frames.end() && it->second.deltaTime ? *it->second.deltaTime
                                                                    : HeadlessBackend::FRAME_TIME;
        }
        ++frame;
        if (!session.Step(input, fixedStep && !replayedCapture ? HeadlessBackend::FRAME_TIME : dt)) break;
#ifdef CHROMARING_HAVE_SDL
        // Keeps frame k (from 0) when k * fps / 60 reaches a new whole number: every 2nd frame at 30.
        const std::uint64_t k = session.Frames() - 1;
        const auto fps = static_cast<std::uint64_t>(opt.videoFps);
        if (!opt.videoFile.empty() && (k == 0 || k * fps / 60 != (k - 1) * fps / 60)) {
            FramePixels pixels;
            if (!window->ReadLastFrame(pixels, error) || !clip.Add(pixels, error)) {
                std::cerr << "chromaring: clip failed: " << error << '\n';
                exitCode = 1;
                break;
            }
        }
#endif
        if ((!opt.screenshotFile.empty() || !opt.drawListFile.empty()) && session.Frames() == opt.screenshotFrame) {
            if (!opt.screenshotFile.empty() && !backend->SaveScreenshot(opt.screenshotFile, error)) {
                std::cerr << "chromaring: screenshot failed: " << error << '\n';
                exitCode = 1;
            }
            if (!opt.drawListFile.empty() && !WriteJson(opt.drawListFile, DrawListJson(session.LastDrawList()), -1)) {
                std::cerr << "chromaring: cannot write the draw list to " << opt.drawListFile << '\n';
                exitCode = 1;
            }
            break;
        }
    }

#ifdef CHROMARING_HAVE_SDL
    if (!opt.videoFile.empty() && exitCode == 0) {
        if (clip.Finish(opt.videoFile, error)) {
            log::Line("clip " + opt.videoFile + ": " + std::to_string(clip.Frames()) + " frames at " +
                      std::to_string(opt.videoFps) + " fps");
        } else {
            std::cerr << "chromaring: clip failed: " << error << '\n';
            exitCode = 1;
        }
    }
#endif
    // A run that ended first (a recording's end, enough games) never reached the frame asked for.
    if (!opt.drawListFile.empty() && session.Frames() < opt.screenshotFrame && exitCode == 0 && !StopSignals::Asked()) {
        std::cerr << "chromaring: the run ended after " << session.Frames() << " frames, before --at-frame "
                  << opt.screenshotFrame << "; no draw list was written\n";
        exitCode = 1;
    }
    if (StopSignals::Asked()) log::Line("stopped by a signal after " + std::to_string(session.Frames()) + " frames");
    if (!opt.summaryFile.empty()) {
        if (!WriteJson(opt.summaryFile, session.Summary(), 2)) {
            std::cerr << "chromaring: cannot write the summary to " << opt.summaryFile << '\n';
            exitCode = 1;
        }
    }
    backend->Shutdown();
    return exitCode;
}

}  // namespace cr::app
