#pragma once
// The real game scene set up for measuring: saves in memory, services on the frame clock, the play
// button pressed the way a finger presses it, and then exactly N balls in flight. The emitter is
// switched off while measuring so the count stays N; the balls are put back out on their starting
// circle before they can reach the ring, so every measured frame is one of plain flight.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "balls/ball.h"
#include "balls/emitter.h"
#include "game/game_manager.h"
#include "platform/camera.h"
#include "platform/store/prefs_store.h"
#include "platform/scene.h"
#include "scene/game_scene.h"

namespace cr::bench {

// A folder of our own for the analytics log, so runs leave nothing in the user's data folder; removed
// with its holder.
struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / ("chromaring-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

class GameWorld {
public:
    // width x height: the screen the scene is laid out for (the headless backend's 1080 x 1920 by default).
    explicit GameWorld(int width = 1080, int height = 1920, const std::string& scratch = "world")
        : data(scratch),
          scene(SceneSettings{.screenWidth = width, .screenHeight = height, .seed = 1}),
          prefs(std::make_unique<MemoryPrefsStorage>()) {
        scene.GetServices().prefs = &prefs;
        scene::SceneContext ctx;
        ctx.headless = true;
        ctx.dataDir = data.path;
        run = scene::BuildGameScene(scene, ctx, error);
    }

    bool Ok() const { return run != nullptr; }

    void Frame(const InputState& in = {}) { scene.Frame(in); }

    // Presses and releases the named button where it is on screen; false when there is no such button.
    bool Tap(const char* buttonName) {
        GameObject* o = scene.Find(buttonName);
        if (!o || !scene.MainCamera()) return false;
        const Vec2 at = scene.MainCamera()->WorldToScreen(o->Position());
        InputState in;
        in.pointer = at;
        in.pointerDown = in.pointerHeld = true;
        Frame(in);
        in = {};
        in.pointer = at;
        in.pointerUp = true;
        Frame(in);
        return true;
    }

    // Starts a game from the main menu and lets the camera settle on the play view; false when the
    // game did not start.
    bool StartGame() {
        for (int i = 0; i < 5; ++i) Frame();
        if (!Tap("PlayButton")) return false;
        if (!GameManager::gm || !GameManager::gm->isPlaying) return false;
        if (Emitter::e) Emitter::e->SetEnabled(false);
        // The view slide and the opening hints play out before anything is measured.
        for (int i = 0; i < 120; ++i) Frame();
        return GameManager::gm->isPlaying;
    }

    // Adds balls until `count` are in flight, each of one of the level's colours and a size.
    void AddBalls(int count) {
        while (static_cast<int>(balls.size()) < count) {
            GameObject& o = scene.Instantiate("Ball");
            Ball* b = o.GetComponent<Ball>();
            const int i = static_cast<int>(balls.size());
            b->SetColorType(i % 2 ? ColorType::TYPE_2 : ColorType::TYPE_1);
            b->SetSize(i % 3 == 0 ? Ball::BALL_SIZE_LARGE : Ball::BALL_SIZE_SMALL);
            balls.push_back(b);
        }
        PlaceBalls();
    }

    // Puts every ball back on a starting circle: angles spread around the ring (from above and below,
    // as the game sends them), distances from `nearest` to `nearest` + 1.5.
    void PlaceBalls(float nearest = Ball::DEFAULT_START_DISTANCE) {
        for (std::size_t i = 0; i < balls.size(); ++i) {
            const float angle = static_cast<float>((i * 47) % 360);
            const float distance = nearest + 0.25f * static_cast<float>(i % 7);
            balls[i]->SetAtAngle(angle, distance);
        }
    }

    // True while no ball has touched the ring (every measured frame was plain flight).
    bool AllInFlight() const {
        return std::all_of(balls.begin(), balls.end(), [](const Ball* b) { return b->isFinalDestinationNotReached; });
    }

    ScratchDir data;  // first, so it goes last: the scene may write to it until it is gone
    Scene scene;
    PrefsStore prefs;
    std::unique_ptr<scene::SceneRun> run;
    std::string error;
    std::vector<Ball*> balls;
};

}  // namespace cr::bench
