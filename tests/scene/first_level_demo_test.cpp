// The first-level demonstration as a new player meets it, on the whole game scene with its saves in a
// real prefs.json: it comes up instead of the first ball the first time level 1 starts, a tap skips it
// without touching the ring or the hint, it is never shown again once seen, and the level that follows
// plays exactly as it would have without it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "balls/ball.h"
#include "game/game_manager.h"
#include "platform/camera.h"
#include "platform/draw/draw_list.h"
#include "platform/game_object.h"
#include "platform/native/prefs_file.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "ring/gyro.h"
#include "ring/touch_control.h"
#include "scene/game_scene.h"
#include "scene/game_world.h"
#include "support/run_game.h"
#include "ui/first_level_demo.h"
#include "ui/hint.h"
#include "ui/pause_menu.h"
#include "ui/texts.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

constexpr int DEMO_FRAMES = static_cast<int>(FirstLevelDemo::DURATION * 60) + 2;

// The game scene as a live run builds it, its saves in `dataDir`/prefs.json; `levelIndex` is the level
// the player is on, as if saved.
struct DemoWorld {
    explicit DemoWorld(const fs::path& dataDir, bool allowed = true, const std::string& levelFileText = {},
                       int levelIndex = 0)
        : prefs(std::make_unique<FilePrefsStorage>(dataDir)),
          scene(SceneSettings{.screenWidth = 1080, .screenHeight = 1920, .seed = 7}) {
        scene.GetServices().prefs = &prefs;
        scene.GetServices().audio = &sounds;
        if (!levelFileText.empty()) testing::UseLevelFile(scene, dataDir, levelFileText);
        run = testing::BuildHeadless(scene, {.dataDir = dataDir, .firstLevelDemo = allowed});
        if (levelIndex != 0) {
            // Before the first frame, which builds the ring and the emitter for the level.
            GameManager& gm = *GameManager::gm;
            gm.levelManager->SetLevel(levelIndex);
            gm.level = gm.levelManager->GetLevel();
        }
        Frames(2);
    }
    ~DemoWorld() { Texts::Reset(); }

    void Frame(const InputState& in = {}) { scene.Frame(in); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    Vec2 ScreenPointOf(const char* name) const {
        const GameObject* o = scene.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? scene.MainCamera()->WorldToScreen(o->Position()) : Vec2{};
    }
    // The play button pressed and let go, as a finger does.
    void PressPlay() {
        InputState in;
        in.pointer = ScreenPointOf("PlayButton");
        in.pointerDown = in.pointerHeld = true;
        Frame(in);
        in.NextFrame();
        in.pointerHeld = false;
        in.pointerUp = true;
        Frame(in);
    }
    // A press quicker than a frame at a screen point: down and up in the same frame.
    void QuickPress(Vec2 at) {
        InputState in;
        in.pointer = at;
        in.pointerDown = in.pointerUp = true;
        Frame(in);
    }
    bool Draws(const std::string& text) {
        DrawList list;
        BuildDrawList(scene, list);
        for (const DrawItem& item : list.items)
            if (item.text && *item.text == text) return true;
        return false;
    }

    PrefsStore prefs;
    Scene scene;
    RecordingAudio sounds;
    std::unique_ptr<scene::SceneRun> run;
};

const FirstLevelDemo& Demo() { return *FirstLevelDemo::demo; }
const GameManager& Game() { return *GameManager::gm; }

// What prefs.json holds for the flag, as the file says it (nothing: never written).
std::optional<int> SavedFlag(const fs::path& dataDir) {
    std::ifstream in(dataDir / "prefs.json");
    if (!in) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("DEMO_SEEN")) return std::nullopt;
    return j.at("DEMO_SEEN").get<int>();
}

// The colour under the middle of the band straight above the centre, where the ball arrives.
ColorType TopColor() { return Gyro::g->GetColorTypeAtPosition({0, 1.25f, 0}); }

int BallsInPlay(const Scene& scene) {
    int n = 0;
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (scene.Root(i).GetComponent<Ball>() && !scene.Root(i).IsMarkedForRemoval()) ++n;
    return n;
}

TEST(FirstLevelDemo, ComesUpTheFirstTimeLevelOneStartsAndNeverAgain) {
    const fs::path dir = testing::FreshDir("demo-once");
    {
        DemoWorld w(dir);
        w.PressPlay();
        ASSERT_TRUE(Demo().IsRunning());
        w.Frames(60);  // a second in
        EXPECT_TRUE(w.Draws(Texts::DemoLine()));
        EXPECT_TRUE(w.Draws(Texts::DemoSkip()));
        EXPECT_FALSE(Game().isPlaying) << "no game time passes under it";
        EXPECT_EQ(Game().gamesStarted, 0);
        EXPECT_EQ(Game().newBallsCount, 0);
        EXPECT_EQ(BallsInPlay(w.scene), 0);
        EXPECT_EQ(SavedFlag(dir), std::nullopt) << "not seen until it has been shown";

        w.Frames(DEMO_FRAMES - 60);
        EXPECT_FALSE(Demo().IsRunning());
        EXPECT_FALSE(w.Draws(Texts::DemoLine()));
        EXPECT_TRUE(Game().isPlaying);
        EXPECT_EQ(Game().gamesStarted, 1);
        EXPECT_EQ(SavedFlag(dir), 1);
    }
    // The next start of the game, on the same saves.
    DemoWorld again(dir);
    again.PressPlay();
    EXPECT_FALSE(Demo().IsRunning());
    EXPECT_TRUE(Game().isPlaying) << "the play button starts the game at once";
    again.Frames(30);
    EXPECT_FALSE(again.Draws(Texts::DemoLine()));
}

// Only a new player starting level 1 in a run that allows it sees it; a flag the file holds in some
// other form than 1 reads as never seen.
TEST(FirstLevelDemo, ComesUpOnlyForANewPlayerOnLevelOne) {
    struct Case {
        const char* name;
        bool allowed;
        const char* savedFile;  // prefs.json before the start; null: none
        int levelIndex;
        bool shown;
    };
    const Case cases[] = {
        {"a new player", true, nullptr, 0, true},
        {"a run that does not allow it", false, nullptr, 0, false},
        {"seen before", true, R"({"DEMO_SEEN":1})", 0, false},
        {"a flag of 0", true, R"({"DEMO_SEEN":0})", 0, true},
        {"a flag that is not a number", true, R"({"DEMO_SEEN":"yes"})", 0, true},
        {"a player on level 2", true, nullptr, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = testing::FreshDir("demo-when");
        if (c.savedFile) std::ofstream(dir / "prefs.json") << c.savedFile;
        DemoWorld w(dir, c.allowed, {}, c.levelIndex);
        w.PressPlay();
        EXPECT_EQ(Demo().IsRunning(), c.shown);
        EXPECT_EQ(Game().isPlaying, !c.shown);
    }
}

// The press that skips it is its own: the game waits until the finger is off the screen, so a finger
// that stays down and drags neither turns the ring nor hides the hand hint, and its release presses no
// button. Against a tap quicker than a frame at the moment of that release, the ring stands exactly
// where it does (both skip before the ring's turn begins).
TEST(FirstLevelDemo, APressSkipsItAndIsNoGameInput) {
    constexpr int BEFORE = 12, HELD = 25, AFTER = 20;
    float ringAfterDrag = 0;
    {
        const fs::path dir = testing::FreshDir("demo-skip-drag");
        DemoWorld w(dir);
        // The press that opened it (down and up in one frame on the play button) does not skip it.
        w.QuickPress(w.ScreenPointOf("PlayButton"));
        ASSERT_TRUE(Demo().IsRunning());
        w.Frames(BEFORE);

        // Where the pause button is, so a release there would press it if the press went through.
        InputState in;
        in.pointer = w.ScreenPointOf("PauseButton");
        in.pointerDown = in.pointerHeld = true;
        w.Frame(in);
        EXPECT_FALSE(Demo().IsRunning());
        EXPECT_EQ(SavedFlag(dir), 1) << "skipped counts as seen";
        for (int i = 0; i < HELD; ++i) {  // held, dragging right as a turn of the ring would
            in.NextFrame();
            in.pointer.x += 30;
            w.Frame(in);
            ASSERT_FALSE(Game().isPlaying) << "frame " << i << " of the drag";
        }
        in.NextFrame();
        in.pointerHeld = false;
        in.pointerUp = true;
        in.pointer = w.ScreenPointOf("PauseButton");
        w.Frame(in);
        EXPECT_FALSE(Game().isPlaying);
        w.Frames(AFTER);
        EXPECT_TRUE(Game().isPlaying);
        EXPECT_FALSE(PauseMenu::pm->IsPaused());
        EXPECT_FALSE(TouchControl::tc->isTouching) << "the ring never heard that finger";
        EXPECT_TRUE(Game().hint->Object().ActiveSelf()) << "the hand hint waits for a press of its own";
        ringAfterDrag = Gyro::g->rotator->LocalRotation();
    }
    DemoWorld t(testing::FreshDir("demo-skip-tap"));
    t.QuickPress(t.ScreenPointOf("PlayButton"));
    t.Frames(BEFORE + 1 + HELD);
    t.QuickPress(t.ScreenPointOf("PauseButton"));
    t.Frames(AFTER);
    EXPECT_TRUE(Game().isPlaying);
    EXPECT_FALSE(PauseMenu::pm->IsPaused());
    EXPECT_EQ(Gyro::g->rotator->LocalRotation(), ringAfterDrag);
}

// What the level's first ball is and when it comes, counted from the frame the game started.
struct FirstBall {
    int framesAfterStart = -1;
    ColorType color = ColorType::UNKNOWN;
    int size = 0;
    Vec3 at;
    std::uint64_t draws = 0;  // random numbers drawn by then, the run's whole history
    bool operator==(const FirstBall&) const = default;
};

void PrintTo(const FirstBall& b, std::ostream* os) {
    *os << "after " << b.framesAfterStart << " frames, colour " << static_cast<int>(b.color) << " size " << b.size
        << " at (" << b.at.x << ", " << b.at.y << "), " << b.draws << " draws";
}

FirstBall WatchFirstBall(DemoWorld& w) {
    FirstBall b;
    int started = -1;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        if (started < 0 && Game().gamesStarted > 0) started = frame;
        for (std::size_t i = 0; started >= 0 && i < w.scene.RootCount(); ++i)
            if (const Ball* ball = w.scene.Root(i).GetComponent<Ball>()) {
                b = {frame - started, ball->CType, ball->Size, ball->Object().Position(),
                     w.scene.GetRandom().Draws()};
                return b;
            }
        w.Frame();
    }
    ADD_FAILURE() << "no ball came";
    return b;
}

TEST(FirstLevelDemo, TheLevelsFirstBallIsTheOneItWouldHaveBeen) {
    FirstBall expected;
    {
        DemoWorld plain(testing::FreshDir("demo-none"), false);
        plain.PressPlay();
        expected = WatchFirstBall(plain);
    }
    ASSERT_GE(expected.framesAfterStart, 0);

    struct Case {
        const char* name;
        int skipAfterFrames;  // 0: watched to its end
    };
    for (const Case c : {Case{"watched to the end", 0}, Case{"skipped mid-way", 90}}) {
        SCOPED_TRACE(c.name);
        DemoWorld w(testing::FreshDir("demo-first-ball"));
        w.PressPlay();
        ASSERT_TRUE(Demo().IsRunning());
        if (c.skipAfterFrames > 0) {
            w.Frames(c.skipAfterFrames);
            w.QuickPress({540, 300});
        }
        EXPECT_EQ(WatchFirstBall(w), expected);
    }
}

// The ball arrives at the top. It has a colour the top does not show when it starts, and by the time
// it arrives the ring has turned that colour there, on every kind of ring.
TEST(FirstLevelDemo, TheRingTurnsTheBallsOwnColourToMeetIt) {
    struct Case {
        const char* name;
        const char* levels;  // empty: the shipped file
    };
    const Case cases[] = {
        {"level 1 as shipped", ""},
        {"four colours", R"([{"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100,"COLOR_SET":[0,1,2,3],
          "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2]},{"COLOR_TYPE":"TYPE_4","SUB_ARCS":[3,4,5]},
                  {"COLOR_TYPE":"TYPE_3","SUB_ARCS":[6,7,8]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[9,10,11]}],
          "EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}]}])"},
        {"two colours and a dead zone", R"([{"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100,"COLOR_SET":[0,2],
          "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[7,8,9,10,11]},
                  {"COLOR_TYPE":"DEAD_ZONE","SUB_ARCS":[6]}],
          "EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}]}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoWorld w(testing::FreshDir("demo-turn"), true, c.levels);
        w.PressPlay();
        ASSERT_TRUE(Demo().IsRunning());
        const ColorType ball = Demo().BallColor();
        EXPECT_NE(ball, ColorType::DEAD_ZONE);
        EXPECT_LT(static_cast<int>(ball), Game().level->NumOfColors());
        EXPECT_NE(TopColor(), ball) << "the ring has to turn for it";
        EXPECT_LE(std::fabs(Demo().RingTurn()), 180.0f) << "the short way round";
        while (Demo().IsRunning() && Demo().Elapsed() < FirstLevelDemo::FLIGHT_END) w.Frame();
        ASSERT_TRUE(Demo().IsRunning());
        EXPECT_EQ(TopColor(), ball);
        // Not on the arc's edge: a little to either side is still its colour.
        for (const float side : {-0.25f, 0.25f})
            EXPECT_EQ(Gyro::g->GetColorTypeAtPosition({side, 1.23f, 0}), ball) << side;
    }
}

// The app shows it only in a live run; `--view demo` shows it for pictures whatever was saved, and
// keeps nothing of it.
TEST(FirstLevelDemo, TheDemoViewShowsItAndSavesNothing) {
    for (const bool seenBefore : {false, true}) {
        SCOPED_TRACE(seenBefore ? "seen before" : "never seen");
        const fs::path dir = testing::FreshDir(seenBefore ? "demo-view-seen" : "demo-view-new");
        fs::create_directories(dir / "data");
        if (seenBefore) std::ofstream(dir / "data" / "prefs.json") << R"({"DEMO_SEEN":1})";
        const auto r = testing::RunGameBinary("--headless --seed 1 --frames 90 --view demo --data-dir " +
                                              (dir / "data").string() + " --summary " + (dir / "s.json").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(dir / "s.json");
        const nlohmann::json s = nlohmann::json::parse(in, nullptr, false);
        EXPECT_EQ(s.at("view"), "demo");
        EXPECT_EQ(s.at("games"), 0);
        EXPECT_EQ(SavedFlag(dir / "data"), seenBefore ? std::optional<int>(1) : std::nullopt);
    }
}

// Mid-way, on a classic and on a tall narrow phone, the line, the hand and the note to skip lie inside
// the screen's safe area and clear of each other (the draw list the app writes, in screen pixels).
TEST(FirstLevelDemo, ItsPartsFitTheScreenApart) {
    struct Rect {
        float x, y, w, h;
        bool Inside(const Rect& o) const { return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h; }
        bool Overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    };
    auto rectOf = [](const nlohmann::json& r) {
        return Rect{r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(), r.at(3).get<float>()};
    };
    for (const char* screen : {"540x960", "1080x2400"}) {
        SCOPED_TRACE(screen);
        const fs::path dir = testing::FreshDir("demo-fit");
        const auto r = testing::RunGameBinary("--headless --seed 1 --view demo --window " + std::string(screen) +
                                              " --data-dir " + (dir / "data").string() + " --draw-list " +
                                              (dir / "list.json").string() + " --at-frame 100");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(dir / "list.json");
        const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(list.is_object());
        const Rect safe = rectOf(list.at("safe"));
        std::optional<Rect> line, hand, note;
        for (const nlohmann::json& item : list.at("items")) {
            const std::string name = item.value("name", "");
            if (name == "DemoLine") {
                EXPECT_EQ(item.at("text"), Texts::DemoLine());
                line = rectOf(item.at("rect"));
            } else if (name == "DemoHand") {
                hand = rectOf(item.at("rect"));
            } else if (name == "DemoSkipNote") {
                EXPECT_EQ(item.at("text"), Texts::DemoSkip());
                note = rectOf(item.at("rect"));
            }
        }
        ASSERT_TRUE(line && hand && note) << "the line, the hand and the note are drawn";
        EXPECT_TRUE(line->Inside(safe));
        EXPECT_TRUE(hand->Inside(safe));
        EXPECT_TRUE(note->Inside(safe));
        EXPECT_FALSE(line->Overlaps(*hand));
        EXPECT_FALSE(hand->Overlaps(*note));
        EXPECT_FALSE(line->Overlaps(*note));
    }
}

// The ring flares where the ball goes in, except with reduce motion on.
TEST(FirstLevelDemo, ReduceMotionKeepsTheAbsorptionWithoutAFlare) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
        const fs::path dir = testing::FreshDir("demo-motion");
        std::ofstream(dir / "prefs.json") << (reduced ? R"({"REDUCE_MOTION":1})" : R"({"REDUCE_MOTION":0})");
        DemoWorld w(dir);
        w.PressPlay();
        ASSERT_TRUE(Demo().IsRunning());
        while (Demo().IsRunning() && Demo().Elapsed() < FirstLevelDemo::FLIGHT_END + 0.1f) w.Frame();
        ASSERT_TRUE(Demo().IsRunning());
        ASSERT_NE(Demo().glow, nullptr);
        if (reduced) EXPECT_EQ(Demo().glow->color.a, 0);
        else EXPECT_GT(Demo().glow->color.a, 0.3f);
    }
}

}  // namespace
}  // namespace cr
