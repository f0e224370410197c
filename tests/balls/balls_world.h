#pragma once
// A small play scene for the ball tests: the real generated ring, the real game controller reading a
// level file given as JSON text, the emitter, the sound pool (recording what it plays) and the ball
// templates. Creation and the first frame run as in the game; the test then plays, steers and steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "balls/ball.h"
#include "balls/emitter.h"
#include "balls/emitter_strategy.h"
#include "fx/audio_controller.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "game/power_ups_manager.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "ring/gyro.h"
#include "ring/touch_control.h"
#include "scene/ball_art.h"
#include "scene/ring_art.h"

namespace cr::balls_test {

inline constexpr float FRAME = 1.0f / 60.0f;

// Angle of a world point as the game counts it: degrees in [0, 360), 0 = up, counter-clockwise.
inline float AngleOf(Vec3 p) { return NormalizeAngle(std::atan2(-p.x, p.y) * RAD_TO_DEG); }

// One level object of the level file. colours = how many palette entries (0, 1, 2, ...) it uses; the
// ring gets one arc per colour type (at most four), the 12 segments shared out in order.
struct LevelRecipe {
    int colours = 2;
    std::string goal = "REACH_SCORE";
    int goalScore = -1;  // endless unless a test wants a goal
    std::vector<std::pair<std::string, int>> emitters{{"RANDOM_BALL", 1}};
    float minSpeed = 3.0f;
    std::string arcs;  // raw "ARCS" array text; empty = one arc per colour as above
};

inline std::string LevelJson(const LevelRecipe& recipe) {
    std::string colours, arcs, emitters;
    for (int i = 0; i < recipe.colours; ++i) colours += (i ? "," : "") + std::to_string(i);
    if (recipe.arcs.empty()) {
        const int n = std::clamp(recipe.colours, 1, 4);  // arcs exist for TYPE_1..TYPE_4 only
        for (int c = 0; c < n; ++c) {
            std::string segments;
            for (int k = c * 12 / n; k < (c + 1) * 12 / n; ++k)
                segments += (segments.empty() ? "" : ",") + std::to_string(k);
            arcs += std::string(c ? "," : "") + R"({"COLOR_TYPE":"TYPE_)" + std::to_string(c + 1) +
                    R"(","SUB_ARCS":[)" + segments + "]}";
        }
    } else {
        arcs = recipe.arcs;
    }
    for (std::size_t i = 0; i < recipe.emitters.size(); ++i)
        emitters += std::string(i ? "," : "") + R"({"TYPE":")" + recipe.emitters[i].first + R"(","F":)" +
                    std::to_string(recipe.emitters[i].second) + "}";
    return R"({"GOAL_TYPE":")" + recipe.goal + R"(","GOAL_SCORE":)" + std::to_string(recipe.goalScore) +
           R"(,"COLOR_SET":[)" + colours + R"(],"ARCS":[)" + arcs + R"(],"EMITTERS":[)" + emitters +
           R"(],"BALL":{"MIN_BALL_SPEED":)" + std::to_string(recipe.minSpeed) + R"(,"MAX_BALL_SPEED":)" +
           std::to_string(recipe.minSpeed + 1) + "}}";
}

inline std::string LevelFile(const std::vector<LevelRecipe>& levels) {
    std::string out = "[";
    for (std::size_t i = 0; i < levels.size(); ++i) out += (i ? "," : "") + LevelJson(levels[i]);
    return out + "]";
}

class BallsWorld {
public:
    RecordingAudio audio;  // declared first: the scene keeps a pointer to it until it is gone
    Scene scene;
    GameObject* ring = nullptr;
    Gyro* gyro = nullptr;
    TouchControl* touch = nullptr;
    GameManager* gm = nullptr;
    Emitter* emitter = nullptr;
    AudioController* sound = nullptr;

    // Builds the scene for the level file and runs creation and the first frame. The game is idle
    // until Play().
    explicit BallsWorld(const std::string& levelFileText, std::uint32_t seed = 1)
        : scene(SceneSettings{.screenWidth = 1080, .screenHeight = 1920, .seed = seed}) {
        WriteLevelFile(levelFileText);
        scene.GetServices().audio = &audio;

        ring = &scene::BuildRing(scene);
        scene::RegisterBallTemplates(scene);

        GameObject& soundObject = scene.CreateObject("Sound");
        AudioSource& source = soundObject.AddComponent<AudioSource>();
        sound = &soundObject.AddComponent<AudioController>();
        sound->orgAS = &source;
        sound->absorbBall = Clip("absorb");
        sound->hit = Clip("hit");
        sound->gameOver = Clip("game over");
        sound->levelComplete = Clip("level complete");

        scene.AwakePending();  // the ring registers before the controller reads its palette
        scene.CreateObject("GameManager").AddComponent<GameManager>();
        scene.CreateObject("Emitter").AddComponent<Emitter>();
        scene.AwakePending();

        gyro = Gyro::g;
        touch = TouchControl::tc;
        gm = GameManager::gm;
        emitter = Emitter::e;
        if (gm) gm->debugKeys = false;
        Step();  // first frame: the ring builds its arcs, the controller resets the emitter
    }
    ~BallsWorld() { std::filesystem::remove(levelPath_); }
    BallsWorld(const BallsWorld&) = delete;
    BallsWorld& operator=(const BallsWorld&) = delete;

    Level& level() const { return *gm->level; }

    // Starts a game with the ring standing still at rotation 0 (no opening spin), so tests know which
    // arc faces which way.
    void Play() {
        gm->PlayGame();
        StopRing();
    }
    void StopRing(float rotation = 0) {
        touch->speed = 0;
        gyro->rotator->SetLocalRotation(rotation);
    }

    void Step(int frames = 1, float dt = FRAME) {
        for (int i = 0; i < frames; ++i) scene.Frame(dt, InputState{});
    }

    // A ball made as the patterns make one: counted, placed, coloured and offered to the power-ups.
    Ball& MakeBall(float angle, ColorType type, float distance, int size) {
        Ball& b = EmitterStrategy::CreateBall(angle, type, distance);
        b.SetSize(size);
        return b;
    }

    // The live balls (not yet removed), in creation order.
    std::vector<Ball*> Balls() const {
        std::vector<Ball*> out;
        for (std::size_t i = 0; i < scene.RootCount(); ++i) {
            GameObject& o = scene.Root(i);
            if (o.IsMarkedForRemoval()) continue;
            if (Ball* b = o.GetComponent<Ball>()) out.push_back(b);
        }
        return out;
    }
    std::vector<GameObject*> Labels() const {
        std::vector<GameObject*> out;
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            if (scene.Root(i).Name() == "BallScore" && !scene.Root(i).IsMarkedForRemoval())
                out.push_back(&scene.Root(i));
        return out;
    }
    int Played(std::string_view clip) const {
        int n = 0;
        for (const auto& r : audio.requests) n += r.clip == clip ? 1 : 0;
        return n;
    }

    // The power-up count far away, so no ball gets one (and no interval is drawn) unless a test wants it.
    void NoPowerUps() {
        emitter->powerUpsManager->lastPowerUpBallBefore = 0;
        emitter->powerUpsManager->nextPowerBallIn = 1'000'000;
    }

private:
    static std::shared_ptr<const AudioClip> Clip(std::string name) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::move(name);
        clip->samples.assign(10, 0);
        return clip;
    }

    void WriteLevelFile(const std::string& text) {
        static int counter = 0;
        levelPath_ = std::filesystem::path(::testing::TempDir()) /
                     ("balls_levels_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".json");
        std::ofstream(levelPath_) << text;
        scene.GetServices().resources->Override("levels", levelPath_);
    }

    std::filesystem::path levelPath_;
};

}  // namespace cr::balls_test
