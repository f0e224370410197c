#pragma once
// One run of a scene as every front end drives it: the desktop's window and headless loops and the
// page's animation frames call the same Step, so what a frame does cannot differ between them. A front
// end keeps only what is its own: its options and backend, recording, screenshots, the page's hooks.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/balance.h"
#include "app/options.h"
#include "platform/backend.h"
#include "platform/draw/draw_list.h"
#include "platform/input.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/store/prefs_store.h"
#include "scene/scene_catalog.h"

namespace cr::app {

struct SessionSettings {
    using FrameInputHook = std::function<void(std::uint64_t frame, const InputState& input, float deltaTime)>;

    // What to run: the scene, the view to open, the built-in player, the balance probe's start level and
    // stop, other level and text files, debug. The frame count and the files to write are the caller's.
    Options options;
    std::unique_ptr<PrefsStorage> prefsStorage;  // none: kept in memory for this run only
    std::filesystem::path assetsRoot = Resources::DefaultAssetDir();
    std::filesystem::path dataDir;               // where the analytics log goes
    std::uint32_t seed = 1;
    // Every clock the game reads (the local date-time that paces ads, the local ad network's delays)
    // follows the frames: headless runs, and window runs that must show the same frame N everywhere.
    bool clocksFollowFrames = false;
    std::uint64_t frameLimit = 0;                // frames to run; 0: until the front end stops
    // This frame's draw list is built even for a backend that draws nothing (--draw-list); 0: none.
    std::uint64_t drawListFrame = 0;
    // The platform's wish for reduced motion (the page's prefers-reduced-motion), for the setting's default.
    bool prefersReducedMotion = false;
    // A person plays live: a new player may see the first-level demonstration. Off wherever a run
    // must stay what it was (headless, autoplay, a recording, a replay, fixed-step pictures).
    bool firstLevelDemo = false;
    // Sees each frame's input as the scene will (after the built-in player) with the frame's length,
    // just before the frame runs: a recorder.
    FrameInputHook onFrameInput;
};

class Session {
public:
    // Makes the scene for the backend's screen; the backend is open and outlives the session.
    Session(Backend& backend, SessionSettings settings);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Builds the scene (every component created, no frame run yet). False with a reason when the
    // scene cannot be built, e.g. a level file that cannot be used.
    bool Start(std::string& error);
    // The same start in steps of a few milliseconds, for a front end that must keep its thread free
    // between them (the page): StartInSteps, then NextStartStep until Started. False with a reason as
    // Start gives it; no frame may run before Started.
    bool StartInSteps(std::string& error);
    bool NextStartStep(std::string& error);
    bool Started() const { return run_ != nullptr; }

    // One frame: the scene's and the built-in player's input, the frame, then drawing it when the backend
    // wants it drawn. False when the run is over: the frame limit was already reached (nothing runs), or enough games have ended with
    // this frame (which then is not drawn). Every later call is false too.
    bool Step(InputState input, float deltaTime);

    // The keys of --summary: frames, the scene's figures, the balance probe's games, the view shown and
    // whether the game stands paused, wall_seconds.
    nlohmann::json Summary() const;

    std::uint64_t Frames() const { return frames_; }
    int GamesEnded() const { return probe_ ? probe_->GamesEnded() : 0; }
    // The view the camera is on, or empty.
    std::string ShownView() const;
    const Scene& GetScene() const { return scene_; }
    // The draw list of the last frame that built one.
    const DrawList& LastDrawList() const { return drawList_; }

private:
    Backend& backend_;
    SessionSettings settings_;
    // Destroyed in reverse: the scene last, after the services it was given.
    Scene scene_;
    PrefsStore prefs_;
    Resources resources_;
    std::unique_ptr<scene::SceneBuild> build_;  // while the scene is being built in steps
    std::unique_ptr<scene::SceneRun> run_;
    std::unique_ptr<BalanceProbe> probe_;
    std::unique_ptr<AutoPlayer> autoplayer_;
    DrawList drawList_;
    // ---- per run
    std::uint64_t frames_ = 0;
    bool over_ = false;
    std::chrono::steady_clock::time_point startedAt_;
};

}  // namespace cr::app
