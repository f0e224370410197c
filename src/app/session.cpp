/*
 * Carries one run from its settings to its summary. Starting gives the scene its services and
 * builds it step by step: build_ holds the work while it goes on, and run_ takes over once it is
 * done, which is what lets Step do anything. Each Step then completes the input, shows it to the
 * hook, runs the frame, counts it, asks the probe whether to end, and draws last.
 */
#include "app/session.h"

#include <cassert>
#include <utility>

#include "scene/view_table.h"
#include "ui/pause_menu.h"

namespace cr::app {
namespace {

// Makes sure PrefsStore gets a storage even when the settings bring none.
std::unique_ptr<PrefsStorage> OrInMemory(std::unique_ptr<PrefsStorage> storage) {
    return storage ? std::move(storage) : std::make_unique<MemoryPrefsStorage>();
}

}  // namespace

// Members are set in the order the class declares them, so settings_ is filled before the scene
// and services read it. The storage moves on into prefs_, leaving settings_.prefsStorage empty.
Session::Session(Backend& backend, SessionSettings settings)
    : backend_(backend),
      settings_(std::move(settings)),
      scene_(SceneSettings{
          .screenWidth = backend.ScreenWidth(),
          .screenHeight = backend.ScreenHeight(),
          .seed = settings_.seed,
          .safeArea = backend.SafeArea(),
          .prefersReducedMotion = settings_.prefersReducedMotion}),
      prefs_(OrInMemory(std::move(settings_.prefsStorage))),
      resources_(settings_.assetsRoot),
      startedAt_(std::chrono::steady_clock::now()) {}

bool Session::Start(std::string& error) {
    if (!StartInSteps(error)) return false;
    while (!Started())
        if (!NextStartStep(error)) return false;
    return true;
}

bool Session::StartInSteps(std::string& error) {
    assert(!run_ && !build_ && "a session is started once");
    // Set again here, so wall_seconds leaves out the time between making the session and starting
    // it.
    startedAt_ = std::chrono::steady_clock::now();
    const Options& opt = settings_.options;
    if (!opt.levelsFile.empty()) resources_.Override("levels", opt.levelsFile);
    if (!opt.textsFile.empty()) resources_.Override("texts_en", opt.textsFile);
    Services& services = scene_.GetServices();
    // The scene receives pointers to this session's own members, so the session must stay in place
    // while the scene uses them.
    services.prefs = &prefs_;
    services.audio = &backend_.Audio();
    services.urls = &backend_.Urls();
    services.resources = &resources_;

    scene::SceneContext ctx;
    ctx.debug = opt.debug;
    ctx.headless = settings_.clocksFollowFrames;
    ctx.dataDir = settings_.dataDir;
    ctx.view = opt.view;
    ctx.firstLevelDemo = settings_.firstLevelDemo;
    build_ = scene::StartNamedScene(opt.scene, scene_, ctx, error);
    return build_ != nullptr;
}

// True means that nothing failed, not that the scene is ready; callers go on until Started.
bool Session::NextStartStep(std::string& error) {
    if (run_) return true;
    if (!build_ || !build_->Next(error)) return false;
    if (!build_->Done()) return true;
    // Taken out before build_ is reset, since the build owns the run until then.
    run_ = std::move(build_->run);
    build_.reset();
    if (!run_) {
        error = "the scene was not built";
        return false;
    }
    const Options& opt = settings_.options;
    // The probe's start-level jump happens here, before any first frame sees the level.
    probe_ = std::make_unique<BalanceProbe>(scene_, opt.startLevel, opt.stopAfterGames);
    if (opt.autoplay) {
        // No mode gives the default settings and "human" its own; another name is looked up as a
        // profile in the "players" text.
        AutoPlaySettings play = opt.autoplayMode == "human" ? AutoPlaySettings::Human() : AutoPlaySettings{};
        if (!opt.autoplayMode.empty() && opt.autoplayMode != "human" &&
            !AutoPlaySettings::ForProfile(opt.autoplayMode, resources_.LoadText("players").value_or(""),
                                          settings_.seed, play, error))
            return false;
        autoplayer_ = std::make_unique<AutoPlayer>(scene_, std::move(play));
    }
    return true;
}

bool Session::Step(InputState input, float deltaTime) {
    if (over_ || !run_) return false;
    // Checked before the frame runs: with a limit of 3, frames 0, 1 and 2 run and the fourth call
    // returns false.
    if (settings_.frameLimit != 0 && frames_ >= settings_.frameLimit) {
        over_ = true;
        return false;
    }
    // The order matters: the hook comes last, so a recorder keeps the input the scene really gets,
    // built-in player included.
    run_->BeforeFrame(input);
    if (autoplayer_) autoplayer_->BeforeFrame(input);
    if (settings_.onFrameInput) settings_.onFrameInput(frames_, input, deltaTime);
    scene_.Frame(deltaTime, input);
    ++frames_;
    // The frame that ends enough games is the run's last and is not drawn, on every front end.
    if (probe_->AfterFrame()) {
        over_ = true;
        return false;
    }
    // frames_ has already gone up, so a drawListFrame of 1 means the first frame, which the hook
    // saw as frame 0.
    const bool wanted = settings_.drawListFrame != 0 && frames_ == settings_.drawListFrame;
    if (backend_.WantsDrawList() || wanted) {
        BuildDrawList(scene_, drawList_);
        if (backend_.WantsDrawList()) backend_.Draw(drawList_);
    }
    return true;
}

nlohmann::json Session::Summary() const {
    nlohmann::json summary = nlohmann::json::object();
    summary["frames"] = frames_;
    if (run_) run_->FillSummary(summary);
    if (probe_) probe_->FillSummary(summary);
    summary["view"] = ShownView();
    summary["paused"] = PauseMenu::pm != nullptr && PauseMenu::pm->IsPaused();
    summary["wall_seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
    return summary;
}

std::string Session::ShownView() const { return scene::ShownView(scene_); }

}  // namespace cr::app
