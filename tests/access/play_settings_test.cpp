// The play settings of the second settings page, in the whole game scene: drag sensitivity, the game
// speed assist and reduce motion — what each does to play, and that they outlast a restart through the
// preference file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "fx/camera_shaker.h"
#include "game/game_test_scene.h"
#include "fx/game_over_border_flash.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/types.h"
#include "platform/camera.h"
#include "platform/draw/draw_list.h"
#include "platform/native/prefs_file.h"
#include "platform/scene.h"
#include "platform/store/prefs_store.h"
#include "platform/ui.h"
#include "ring/gyro.h"
#include "ring/touch_control.h"
#include "scene/game_scene.h"
#include "scene/game_world.h"
#include "scene/view_layout.h"
#include "scene/view_table.h"
#include "ui/camera_view_mover.h"
#include "ui/settings.h"
#include "ui/texts.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 1080, HEIGHT = 1920;

using testing::FreshDir;

// One start of the game: saves in memory (given values) or in a data folder's prefs.json.
class PlayWorld {
public:
    struct Setup {
        PrefMap saved;
        fs::path dataDir;  // non-empty: a real preference file there instead of memory
        std::uint32_t seed = 1;
        bool prefersReducedMotion = false;
        std::string levelFile;  // another level file's text
    };
    explicit PlayWorld(Setup setup)
        : prefs(setup.dataDir.empty() ? std::unique_ptr<PrefsStorage>(std::make_unique<MemoryPrefsStorage>(setup.saved))
                                      : std::make_unique<FilePrefsStorage>(setup.dataDir)),
          scene(SceneSettings{.screenWidth = WIDTH,
                              .screenHeight = HEIGHT,
                              .seed = setup.seed,
                              .prefersReducedMotion = setup.prefersReducedMotion}) {
        scene.GetServices().prefs = &prefs;
        scene.GetServices().audio = &audio;
        if (!setup.levelFile.empty()) testing::UseLevelFile(scene, FreshDir("levels"), setup.levelFile);
        run = testing::BuildHeadless(scene, {.dataDir = setup.dataDir.empty() ? FreshDir("world") : setup.dataDir});
        Frame();
    }
    ~PlayWorld() { Texts::Reset(); }

    void Frame(const InputState& in = {}) { scene.Frame(frameSeconds, in); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Tap(const char* name) {
        const GameObject* o = scene.Find(name);
        ASSERT_NE(o, nullptr) << name;
        testing::TapOn(scene, *o, [this](const InputState& in) { Frame(in); });
    }
    // A game in play with the ring at rest: every turn from here on comes from the test.
    void PlayStill() {
        GameManager::gm->PlayGame();
        TouchControl::tc->speed = 0;
        Frame();
    }
    float RingAngle() const { return Gyro::g->rotator->LocalRotation(); }

    float frameSeconds = 1.0f / 60.0f;  // real time of a frame
    PrefsStore prefs;
    RecordingAudio audio;
    Scene scene;  // after what it points at, so it goes first
    std::unique_ptr<scene::SceneRun> run;
};

// The difference of two angles, in (-180, 180].
float AngleStep(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// ---- drag sensitivity

TEST(DragSensitivity, ScalesTheTurnOfEveryDragByItsShareAndStillClampsIt) {
    // One frame's drag: where the finger is and how far it moved. Below the middle a drag to the right
    // turns counter-clockwise, right of the middle a drag upwards does.
    const struct Drag {
        const char* name;
        Vec2 from;
        Vec2 move;
        float turn;  // degrees at 100 %, before clamping: the move times 500 / screen width, signed
    } drags[] = {
        {"short, right, lower half", {540, 400}, {10, 0}, 10.0f},
        {"left, lower half", {540, 400}, {-37, 3}, -37.0f},
        {"right, upper half", {540, 1500}, {24, -2}, -24.0f},
        {"up, right half", {900, 960}, {1, 30}, 30.0f},
        {"long, right, lower half (clamps from 100 %)", {300, 400}, {70, 0}, 70.0f},
    };
    const float factor = 500.0f / WIDTH;
    for (const int percent : {50, 75, 100, 125, 150, 175, 200}) {
        PlayWorld world({.saved = {{std::string(GameData::DRAG_SENSITIVITY), percent}}});
        ASSERT_EQ(GameData::gd->dragSensitivity, percent);
        world.PlayStill();
        for (const Drag& d : drags) {
            SCOPED_TRACE(std::string(d.name) + " at " + std::to_string(percent) + " %");
            InputState in;
            in.pointer = d.from;
            in.pointerDown = in.pointerHeld = true;
            world.Frame(in);
            const float before = world.RingAngle();
            in.NextFrame();
            in.pointer = {d.from.x + d.move.x, d.from.y + d.move.y};
            world.Frame(in);
            const float expected = std::clamp(static_cast<float>(percent) / 100.0f * d.turn * factor, -30.0f, 30.0f);
            EXPECT_NEAR(AngleStep(before, world.RingAngle()), expected, 1e-4f);
            in.NextFrame();
            in.pointerHeld = false;
            in.pointerUp = true;
            world.Frame(in);
            TouchControl::tc->speed = 0;  // no free spin into the next drag
        }
    }
}

TEST(DragSensitivity, AtTheDefaultADragTurnsExactlyAsBefore) {
    PlayWorld world({});
    EXPECT_EQ(GameData::gd->dragSensitivity, 100);
    EXPECT_EQ(TouchControl::tc->rotSpeed, 1.0f);
    EXPECT_EQ(TouchControl::tc->factor, 500.0f / WIDTH);
}

// Edited or older files hold values between or beyond the steps: each is brought to the nearest one
// the screen offers, for both percentages.
TEST(PlaySettings, SavedValuesAreBroughtToTheNearestStep) {
    const struct {
        PrefValue saved;
        int sensitivity;
        int speed;
    } cases[] = {
        {130, 125, 100}, {10, 50, 70},     {1000, 200, 100}, {80, 75, 85},
        {74, 75, 70},    {-5, 50, 70},     {std::string("fast"), 100, 100}, {1.5f, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nlohmann::json(std::visit([](const auto& v) { return nlohmann::json(v); }, c.saved)).dump());
        PlayWorld world({.saved = {{std::string(GameData::DRAG_SENSITIVITY), c.saved},
                                   {std::string(GameData::GAME_SPEED), c.saved}}});
        EXPECT_EQ(GameData::gd->dragSensitivity, c.sensitivity);
        EXPECT_EQ(GameData::gd->gameSpeed, c.speed);
        EXPECT_FLOAT_EQ(world.scene.GetTime().timeScale, static_cast<float>(c.speed) / 100.0f);
    }
}

// The screen's minus and plus walk the steps and stop at the ends; the ring and the clock follow at once.
TEST(PlaySettings, TheSecondPageStepsEachSettingAndStopsAtTheEnds) {
    const struct {
        const char* button;
        int taps;
        int sensitivity;
        int speed;
    } cases[] = {
        {"SensitivityUp", 1, 125, 100},  {"SensitivityUp", 5, 200, 100}, {"SensitivityUp", 9, 200, 100},
        {"SensitivityDown", 2, 50, 100}, {"SensitivityDown", 4, 50, 100}, {"GameSpeedDown", 1, 100, 85},
        {"GameSpeedDown", 3, 100, 70},   {"GameSpeedUp", 2, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.taps));
        PlayWorld world({});
        scene::OpenView(world.scene, "settings");
        world.Frames(32);
        Settings& screen = *CameraViewMover::cvm->settingsView->GetComponent<Settings>();
        EXPECT_EQ(screen.Page(), 0);
        world.Tap("PlayPageButton");
        ASSERT_EQ(screen.Page(), 1);
        const std::size_t clicks = world.audio.requests.size();
        for (int i = 0; i < c.taps; ++i) world.Tap(c.button);
        EXPECT_EQ(GameData::gd->dragSensitivity, c.sensitivity);
        EXPECT_EQ(GameData::gd->gameSpeed, c.speed);
        EXPECT_FLOAT_EQ(TouchControl::tc->rotSpeed, static_cast<float>(c.sensitivity) / 100.0f);
        EXPECT_FLOAT_EQ(world.scene.GetTime().timeScale, static_cast<float>(c.speed) / 100.0f);
        EXPECT_EQ(world.audio.requests.size(), clicks + static_cast<std::size_t>(c.taps)) << "a click per tap";
        // The row says the value.
        world.Frame();
        const std::string row = std::string(c.button).starts_with("Sensitivity") ? "SensitivityRow" : "GameSpeedRow";
        const Text* value = world.scene.Find(row)->FindDescendant("Value")->GetComponent<Text>();
        EXPECT_EQ(value->text, std::to_string(row == "SensitivityRow" ? c.sensitivity : c.speed) + " %");
        // Back on the first page, and the screen opens there the next time too.
        world.Tap("SoundPageButton");
        EXPECT_EQ(screen.Page(), 0);
    }
}

// ---- the game speed assist

// What a player sees happen, in order, with the frame it happened on.
struct Happening {
    std::string what;
    long value;
    int frame;
};

// Plays a game of a level without end untouched, the ring standing still, until the game-over screen
// stands. (Where a ball meets the ring then depends on nothing but the game's own timing; the free
// spin's share is checked on its own below.)
std::vector<Happening> PlayUntouched(int speed, std::uint32_t seed, float frameSeconds) {
    PlayWorld world({.saved = {{std::string(GameData::GAME_SPEED), speed}},
                     .seed = seed,
                     .levelFile = testing::LevelFile({testing::FourArcLevel("REACH_SCORE", -1)})});
    world.frameSeconds = frameSeconds;
    GameManager& gm = *GameManager::gm;
    gm.PlayGame();
    TouchControl::tc->speed = 0;
    std::vector<Happening> seen;
    int balls = gm.newBallsCount, score = gm.Score, health = Gyro::g->GetHealth();
    bool over = false;
    std::string view = scene::ShownView(world.scene);
    for (int frame = 1; frame < 60 * 600; ++frame) {
        world.Frame();
        if (gm.newBallsCount != balls) seen.push_back({"ball", balls = gm.newBallsCount, frame});
        if (gm.Score != score) seen.push_back({"score", score = gm.Score, frame});
        if (Gyro::g->GetHealth() != health) seen.push_back({"health", health = Gyro::g->GetHealth(), frame});
        if (gm.isGameOver && !over) seen.push_back({"over", over = true, frame});
        if (const std::string now = scene::ShownView(world.scene); now != view) {
            seen.push_back({"view " + now, 0, frame});
            view = now;
            if (now == "gameover") break;
        }
    }
    return seen;
}

// At 70 % a frame of 1/60 s moves the game on by 0.7 / 60 s: exactly what the game at 100 % does in a
// frame of 0.7 / 60 s. So the two play the same game frame for frame, the slower in 1/0.7 the real time.
TEST(GameSpeedAssist, At70PercentTheGameIsTheSameGameWithItsTimeStretched) {
    constexpr float FRAME = 1.0f / 60.0f;
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<Happening> slow = PlayUntouched(70, seed, FRAME);
        const std::vector<Happening> full = PlayUntouched(100, seed, FRAME * 0.7f);
        ASSERT_FALSE(full.empty());
        ASSERT_EQ(full.back().what, "view gameover") << "the untouched game ends";
        ASSERT_EQ(slow.size(), full.size());
        for (std::size_t i = 0; i < full.size(); ++i) {
            SCOPED_TRACE(full[i].what + " " + std::to_string(full[i].value));
            EXPECT_EQ(slow[i].what, full[i].what);
            EXPECT_EQ(slow[i].value, full[i].value);
            EXPECT_EQ(slow[i].frame, full[i].frame);
        }
        const double slowSeconds = slow.back().frame * static_cast<double>(FRAME);
        const double fullSeconds = full.back().frame * static_cast<double>(FRAME * 0.7f);
        EXPECT_NEAR(slowSeconds / fullSeconds, 1 / 0.7, 1e-6);
        EXPECT_GT(fullSeconds, 10.0) << "a game long enough to show the stretch";
    }
}

// Both at 60 frames a second, the same things happen in the same order, each about 1/0.7 as late. The
// emitter counts its waits in frames, so each wait may end up to a frame apart: a little drift.
TEST(GameSpeedAssist, At60FramesASecondTheSameThingsHappenInOrderAbout1Over0Point7AsLate) {
    for (const int speed : {85, 70}) {
        SCOPED_TRACE(speed);
        const double stretch = 100.0 / speed;
        const std::vector<Happening> full = PlayUntouched(100, 1, 1.0f / 60.0f);
        const std::vector<Happening> slow = PlayUntouched(speed, 1, 1.0f / 60.0f);
        ASSERT_EQ(slow.size(), full.size());
        for (std::size_t i = 0; i < full.size(); ++i) {
            SCOPED_TRACE(full[i].what + " " + std::to_string(full[i].value));
            EXPECT_EQ(slow[i].what, full[i].what);
            EXPECT_EQ(slow[i].value, full[i].value);
            EXPECT_NEAR(slow[i].frame, full[i].frame * stretch, 2 + full[i].frame * stretch * 0.015);
        }
    }
}

// The free spin after a flick (or the starting spin) covers nearly the same angle at any speed, over
// proportionally more frames. Each frame slows the spin before it turns the ring, so the slower game's
// smaller first slowing leaves it ahead by up to the starting spin times (1 - speed), plus a little
// where the spin stops: 5 of 500 degrees at 70 %.
TEST(GameSpeedAssist, TheFreeSpinCoversTheSameTurnOverProportionallyMoreFrames) {
    const auto spin = [](int speed) {
        PlayWorld world({.saved = {{std::string(GameData::GAME_SPEED), speed}}});
        world.PlayStill();
        TouchControl::tc->speed = 18;
        float turned = 0;
        int frames = 0;
        while (TouchControl::tc->speed != 0 && frames < 2000) {
            const float before = world.RingAngle();
            world.Frame();
            turned += AngleStep(before, world.RingAngle());
            ++frames;
        }
        return std::pair{turned, frames};
    };
    const auto [fullTurn, fullFrames] = spin(100);
    for (const int speed : {85, 70}) {
        SCOPED_TRACE(speed);
        const auto [turn, frames] = spin(speed);
        EXPECT_GT(fullTurn, 400.0f) << "18 degrees a frame, damped";
        EXPECT_NEAR(turn, fullTurn, 18.0f * (1 - speed / 100.0f) + 1.0f);
        EXPECT_NEAR(frames, fullFrames * 100.0 / speed, 3.0);
    }
}

// ---- saved

// Set on the screen, kept in prefs.json, found again by the next start, and in force there at once.
TEST(PlaySettings, WhatThePlayerSetsSurvivesARestartThroughThePreferenceFile) {
    const fs::path dir = FreshDir("restart");
    {
        PlayWorld first({.dataDir = dir});
        const nlohmann::json before = testing::SavedPrefsFile(dir);
        for (const char* key : {"DRAG_SENSITIVITY", "GAME_SPEED", "REDUCE_MOTION"})
            EXPECT_FALSE(before.contains(key)) << key << ": nothing is saved before the player sets it";
        scene::OpenView(first.scene, "settings-play");
        first.Frames(32);
        const nlohmann::json opened = testing::SavedPrefsFile(dir);
        EXPECT_EQ(opened, before) << "opening the page saves nothing";
        first.Tap("SensitivityUp");
        first.Tap("SensitivityUp");
        first.Tap("GameSpeedDown");
        first.Tap("ReduceMotionRow");
        EXPECT_TRUE(GameData::gd->isReduceMotionOn);
    }
    const nlohmann::json saved = testing::SavedPrefsFile(dir);
    EXPECT_EQ(saved.value("DRAG_SENSITIVITY", 0), 150);
    EXPECT_EQ(saved.value("GAME_SPEED", 0), 85);
    EXPECT_EQ(saved.value("REDUCE_MOTION", -1), 1);

    PlayWorld second({.dataDir = dir});
    EXPECT_EQ(GameData::gd->dragSensitivity, 150);
    EXPECT_EQ(GameData::gd->gameSpeed, 85);
    EXPECT_TRUE(GameData::gd->isReduceMotionOn);
    EXPECT_FLOAT_EQ(TouchControl::tc->rotSpeed, 1.5f);
    EXPECT_FLOAT_EQ(second.scene.GetTime().timeScale, 0.85f);
    EXPECT_FLOAT_EQ(second.scene.GetTime().deltaTime, 0.85f / 60.0f);
    scene::OpenView(second.scene, "settings-play");
    second.Frames(32);
    EXPECT_TRUE(second.scene.Find("ReduceMotionToggle")->GetComponent<Toggle>()->IsOn());
    const Text* value = second.scene.Find("SensitivityRow")->FindDescendant("Value")->GetComponent<Text>();
    EXPECT_EQ(value->text, "150 %");
}

// Reduce motion follows the system's wish until the player has chosen; then the choice stands.
TEST(PlaySettings, ReduceMotionStartsFromTheSystemsWishUntilThePlayerChooses) {
    const struct {
        const char* name;
        bool wish;
        const char* file;  // prefs.json before the start; empty: none
        bool on;
    } cases[] = {
        {"no wish, nothing saved", false, "", false},
        {"the system wishes less motion", true, "", true},
        {"wish, but the player turned it off", true, R"({"REDUCE_MOTION":0})", false},
        {"no wish, the player turned it on", false, R"({"REDUCE_MOTION":1})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = FreshDir("wish");
        if (*c.file) std::ofstream(dir / "prefs.json") << c.file;
        PlayWorld world({.dataDir = dir, .prefersReducedMotion = c.wish});
        EXPECT_EQ(GameData::gd->isReduceMotionOn, c.on);
        EXPECT_EQ(testing::SavedPrefsFile(dir).contains("REDUCE_MOTION"), *c.file != 0) << "the wish alone is not saved";
    }
}

// ---- reduce motion

// What a game over shows, frame by frame, from the deciding blow until the game-over screen stands.
struct EndingSeen {
    int flashes = 0;          // frames on which a picture brightens by more than a tenth at once
    int redBorderFrames = 0;  // frames showing the red border
    int shakenFrames = 0;     // frames before the slide on which the camera is off its place
};

EndingSeen WatchGameOver(bool reduceMotion) {
    PlayWorld world({.saved = {{std::string(GameData::REDUCE_MOTION), reduceMotion ? 1 : 0}}});
    world.PlayStill();
    world.Frames(30);
    GameObject& cameraObject = world.scene.MainCamera()->Object();
    const Vec3 home = cameraObject.Position();
    // The end of the ring, and with it everything the scene has for such a moment: the shake and the
    // red border pulse as well (the debug key G starts the pulse).
    GameManager::gm->TakeHit(ColorType::DEAD_ZONE, 100);
    EXPECT_TRUE(GameManager::gm->isGameOver);
    cameraObject.GetComponent<CameraShaker>()->ShakeTheCamera();
    cameraObject.GetComponent<GameOverBorderFlash>()->GameOver();

    EndingSeen seen;
    // What was on screen just before: a picture brightens from there.
    std::map<const Sprite*, float> alphaBefore;
    {
        DrawList list;
        BuildDrawList(world.scene, list);
        for (const DrawItem& item : list.items)
            if (item.kind == DrawKind::Sprite && item.sprite)
                alphaBefore[item.sprite] = std::max(alphaBefore[item.sprite], item.color.a);
    }
    for (int frame = 0; frame < 150; ++frame) {
        world.Frame();
        DrawList list;
        BuildDrawList(world.scene, list);
        std::map<const Sprite*, float> alpha;
        bool flashed = false, red = false;
        for (const DrawItem& item : list.items) {
            if (item.kind == DrawKind::Sprite && item.sprite) {
                alpha[item.sprite] = std::max(alpha[item.sprite], item.color.a);
                const auto was = alphaBefore.find(item.sprite);
                if (item.color.a - (was == alphaBefore.end() ? 0.0f : was->second) > 0.1f) flashed = true;
            }
            // A red tint over (nearly) the whole width of the screen: the border, not a red ball or arc.
            const bool wide = item.kind == DrawKind::Image && item.width * item.scale.x > 4;
            if (wide && item.color.r > 0.9f && item.color.g < 0.1f && item.color.b < 0.1f && item.color.a > 0.02f)
                red = true;
        }
        alphaBefore = std::move(alpha);
        seen.flashes += flashed;
        seen.redBorderFrames += red;
        // The slide to the game-over screen starts 1.3 s after the blow (78 frames); until then the
        // camera has no reason to leave its place.
        const Vec3 at = cameraObject.Position();
        if (frame < 70 && (at.x != home.x || at.y != home.y)) ++seen.shakenFrames;
    }
    EXPECT_EQ(scene::ShownView(world.scene), "gameover");
    return seen;
}

TEST(ReduceMotion, AGameOverShowsNoShakeNoFlashAndNoRedBorder) {
    const EndingSeen plain = WatchGameOver(false);
    const EndingSeen calm = WatchGameOver(true);
    // Without it the ending flashes, pulses red and shakes: what the check looks for is there to see.
    EXPECT_GT(plain.flashes, 0);
    EXPECT_GT(plain.redBorderFrames, 10);
    EXPECT_GT(plain.shakenFrames, 5);
    EXPECT_EQ(calm.flashes, 0);
    EXPECT_EQ(calm.redBorderFrames, 0);
    EXPECT_EQ(calm.shakenFrames, 0);
}

// Frames the camera spends moving from the main menu to the settings screen.
int SlideFrames(bool reduceMotion) {
    PlayWorld world({.saved = {{std::string(GameData::REDUCE_MOTION), reduceMotion ? 1 : 0}}});
    world.Frames(5);
    GameObject& cameraObject = world.scene.MainCamera()->Object();
    CameraViewMover::cvm->ShowSettingsView();
    int moving = 0;
    Vec3 last = cameraObject.Position();
    for (int frame = 0; frame < 60; ++frame) {
        world.Frame();
        const Vec3 at = cameraObject.Position();
        moving += at.x != last.x || at.y != last.y;
        last = at;
    }
    EXPECT_EQ(scene::ShownView(world.scene), "settings");
    return moving;
}

TEST(ReduceMotion, ScreensSlideInAShorterTime) {
    EXPECT_EQ(SlideFrames(false), 30);  // 0.5 s
    EXPECT_EQ(SlideFrames(true), 12);   // 0.2 s
}

}  // namespace
}  // namespace cr
