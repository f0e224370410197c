#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/balance.h"
#include "app/check_levels.h"
#include "app/options.h"
#include "app/replay.h"
#include "platform/draw/draw_list.h"
#include "platform/headless/headless_backend.h"
#include "platform/native/prefs_file.h"
#include "platform/scene.h"
#include "scene/scene_catalog.h"
#ifdef CHROMARING_HAVE_SDL
#include "platform/sdl/sdl_factory.h"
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

bool WriteSummary(const std::string& file, const nlohmann::json& summary) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) return false;
    out << summary.dump(2) << '\n';
    return static_cast<bool>(out);
}

}  // namespace

int RunApp(const std::vector<std::string>& args) {
    const auto wallStart = std::chrono::steady_clock::now();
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

    if (!opt.checkLevelsFile.empty()) return CheckLevelsCommand({opt.checkLevelsFile, opt.checkLevelsJson}, std::cout);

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

    std::unique_ptr<Backend> backend;
    HeadlessBackend* headless = nullptr;
    if (opt.headless) {
        auto h = std::make_unique<HeadlessBackend>();
        headless = h.get();
        backend = std::move(h);
    } else {
#ifdef CHROMARING_HAVE_SDL
        backend = CreateSdlBackend();
#else
        std::cerr << "chromaring: this build has no window; run it with --headless\n";
        return 2;
#endif
    }
    BackendSettings bs;
    if (opt.headless) {
        bs.width = 1080;
        bs.height = 1920;
    } else {
        bs.width = opt.windowWidth;
        bs.height = opt.windowHeight;
    }
    bs.renderer = opt.renderer;
    bs.fontPath = opt.font;
    if (!opt.screenshotFile.empty()) bs.vsync = false;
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
            return it != frames.end() && it->second.deltaTime ? *it->second.deltaTime : HeadlessBackend::FRAME_TIME;
        });
    }
    if (!backend->Init(bs, error)) {
        std::cerr << "chromaring: " << error << '\n';
        return 2;
    }

    SceneSettings ss;
    ss.screenWidth = backend->ScreenWidth();
    ss.screenHeight = backend->ScreenHeight();
    ss.seed = replay ? replay->header.seed : opt.seed ? *opt.seed : ClockSeed();
    Scene scene(ss);

    const std::filesystem::path dataDir = opt.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(opt.dataDir);
    PrefsStore prefs(std::make_unique<FilePrefsStorage>(dataDir));
    Resources resources;
    if (!opt.levelsFile.empty()) resources.Override("levels", opt.levelsFile);
    if (!opt.textsFile.empty()) resources.Override("texts_en", opt.textsFile);
    Services& services = scene.GetServices();
    services.prefs = &prefs;
    services.audio = &backend->Audio();
    services.urls = &backend->Urls();
    services.resources = &resources;

    scene::SceneContext ctx;
    ctx.debug = opt.debug;
    ctx.headless = opt.headless;
    ctx.dataDir = dataDir;
    ctx.autoplay = opt.autoplay;
    ctx.humanAutoplay = opt.autoplayMode == "human";
    ctx.view = opt.view;
    auto run = scene::BuildNamedScene(opt.scene, scene, ctx, error);
    if (!run) {
        std::cerr << "chromaring: " << error << '\n';
        backend->Shutdown();
        return 1;
    }

    BalanceProbe probe(scene, opt.startLevel, opt.stopAfterGames);
    std::unique_ptr<AutoPlayer> autoplayer;
    if (opt.autoplay)
        autoplayer = std::make_unique<AutoPlayer>(
            scene, opt.autoplayMode == "human" ? AutoPlaySettings::Human() : AutoPlaySettings{});
    ReplayRecorder recorder;
    if (!opt.recordFile.empty() &&
        !recorder.Open(opt.recordFile, {.seed = ss.seed, .width = ss.screenWidth, .height = ss.screenHeight}, error)) {
        std::cerr << "chromaring: " << error << '\n';
        return 1;
    }

    std::uint64_t frameLimit = 0;  // 0: no limit
    if (opt.frames) frameLimit = *opt.frames;
    else if (replay)  // the frame after the last recorded one; a recording that names the very last frame stops there
        frameLimit = replay->lastFrame == std::numeric_limits<std::uint64_t>::max() ? replay->lastFrame
                                                                                   : replay->lastFrame + 1;
    else if (opt.headless) frameLimit = DEFAULT_HEADLESS_FRAMES;
    if (!opt.screenshotFile.empty() && (frameLimit == 0 || frameLimit > opt.screenshotFrame))
        frameLimit = opt.screenshotFrame;

    DrawList drawList;
    InputState input;
    float dt = 0;
    std::uint64_t frames = 0;
    int exitCode = 0;
    while (frameLimit == 0 || frames < frameLimit) {
        if (!backend->Frame(input, dt)) break;
        run->BeforeFrame(input);
        if (autoplayer) autoplayer->BeforeFrame(input);
        if (!opt.recordFile.empty()) recorder.Frame(frames, input, dt);
        scene.Frame(dt, input);
        ++frames;
        if (probe.AfterFrame()) break;
        BuildDrawList(scene, drawList);
        backend->Draw(drawList);
        if (!opt.screenshotFile.empty() && frames == opt.screenshotFrame) {
            if (!backend->SaveScreenshot(opt.screenshotFile, error)) {
                std::cerr << "chromaring: screenshot failed: " << error << '\n';
                exitCode = 1;
            }
            break;
        }
    }

    if (!opt.summaryFile.empty()) {
        nlohmann::json summary = nlohmann::json::object();
        summary["frames"] = frames;
        run->FillSummary(summary);
        probe.FillSummary(summary);
        summary["wall_seconds"] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (!WriteSummary(opt.summaryFile, summary)) {
            std::cerr << "chromaring: cannot write the summary to " << opt.summaryFile << '\n';
            exitCode = 1;
        }
    }
    (void)headless;
    backend->Shutdown();
    return exitCode;
}

}  // namespace cr::app
