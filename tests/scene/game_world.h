#pragma once
// The whole game scene in a test, as a player meets it: headless, its saves in memory unless a store is
// given, its sounds recorded, optionally another level file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/store/prefs_store.h"
#include "scene/game_scene.h"
#include "support/fresh_dir.h"

namespace cr::testing {

// A press and a release where the screen shows `o`, each handed to `step` as one frame's input (the
// caller's own frame, so a fixture with its own frame length taps with it).
template <class Step>
void TapOn(const Scene& scene, const GameObject& o, Step&& step) {
    InputState in;
    in.pointer = scene.MainCamera()->WorldToScreen(o.Position());
    in.pointerDown = in.pointerHeld = true;
    step(in);
    in.NextFrame();
    in.pointerHeld = false;
    in.pointerUp = true;
    step(in);
}

// The preference file a run saved in `dir`; discarded (is_discarded()) when it is missing or unreadable.
inline nlohmann::json SavedPrefsFile(const std::filesystem::path& dir) {
    std::ifstream in(dir / "prefs.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// Has the scene read `text` as its level file, written to `dir`/levels.json.
inline void UseLevelFile(Scene& scene, const std::filesystem::path& dir, const std::string& text) {
    const std::filesystem::path file = dir / "levels.json";
    std::ofstream(file) << text;
    scene.GetServices().resources->Override("levels", file);
}

// Builds the whole game scene as a headless run does; a scene that cannot be built fails the test.
inline std::unique_ptr<scene::SceneRun> BuildHeadless(Scene& scene, scene::SceneContext ctx) {
    ctx.headless = true;
    std::string error;
    std::unique_ptr<scene::SceneRun> run = scene::BuildGameScene(scene, ctx, error);
    EXPECT_TRUE(run) << error;
    return run;
}

struct GameWorld {
    explicit GameWorld(PrefMap saved = {}, const std::string& levelFileText = {}, std::uint32_t seed = 1,
                       int screenWidth = 1080, int screenHeight = 1920)
        : scene(SceneSettings{.screenWidth = screenWidth, .screenHeight = screenHeight, .seed = seed}),
          prefs(std::make_unique<MemoryPrefsStorage>(std::move(saved))) {
        scene.GetServices().prefs = &prefs;
        if (!levelFileText.empty()) UseLevelFile(scene, FreshDir("levels"), levelFileText);
        scene.GetServices().audio = &sounds;
        run = BuildHeadless(scene, {.dataDir = FreshDir("world")});
    }

    void Frame(const InputState& in = {}) { scene.Frame(in); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void PressKey(Key k) {
        InputState in;
        in.PressKey(k);
        Frame(in);
    }

    // Presses and releases the named button where it is on screen, as a finger would.
    void Tap(const char* buttonName) {
        GameObject* o = scene.Find(buttonName);
        ASSERT_NE(o, nullptr) << buttonName;
        const Vec2 at = scene.MainCamera()->WorldToScreen(o->Position());
        InputState in;
        in.pointer = at;
        in.pointerDown = in.pointerHeld = true;
        Frame(in);
        in = {};
        in.pointer = at;
        in.pointerUp = true;
        Frame(in);
    }
    // A tap quicker than a frame, where the button is now (for a button on a screen that is moving).
    void QuickTap(const char* buttonName) {
        GameObject* o = scene.Find(buttonName);
        ASSERT_NE(o, nullptr) << buttonName;
        InputState in;
        in.pointer = scene.MainCamera()->WorldToScreen(o->Position());
        in.pointerDown = in.pointerUp = true;
        Frame(in);
    }

    // The summary's keys as the scene fills them (games, levels completed, ...).
    nlohmann::json Summary() const {
        nlohmann::json s = nlohmann::json::object();
        run->FillSummary(s);
        return s;
    }

    Scene scene;
    PrefsStore prefs;
    RecordingAudio sounds;
    std::unique_ptr<scene::SceneRun> run;
};

}  // namespace cr::testing
