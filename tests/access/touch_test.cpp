// Touch screens and windows of any shape: several fingers never confuse the drag, a finger that leaves
// the game's screen ends it, and the portrait screen stays letterboxed in any window with the pointer
// mapped through the bars.

#include <gtest/gtest.h>

#if CHROMARING_HAVE_SDL

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/game_test_scene.h"
#include "platform/camera.h"
#include "platform/sdl/input_translator.h"
#include "ring/touch_control.h"
#include "scene/game_scene.h"
#include "sdl/sdl_fixture.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, Uint32 window = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = window;
    return e;
}

// The ring's scene with fingers put through the window backend's translator, one frame at a time.
class FingerWorld {
public:
    FingerWorld() : game(testing::LevelFile({testing::FourArcLevel("REACH_SCORE", -1)})) {
        translator.SetLogicalSize(game.scene.ScreenWidth(), game.scene.ScreenHeight());
        game.Frame();
        game.gm->PlayGame();
        TouchControl::tc->speed = 0;  // no starting spin: every turn below comes from a finger
        game.Frame();
    }
    // Applies the events to one frame's input and runs the frame; gives that input.
    InputState Frame(const std::vector<SDL_Event>& events = {}) {
        state.NextFrame();
        for (const SDL_Event& e : events) translator.Apply(e, state);
        game.Frame(state);
        return state;
    }
    float Turn() const { return game.gyro->rotator->LocalRotation(); }

    testing::TestGame game;
    sdl::InputTranslator translator;
    InputState state;
};

TEST(Touch, OnlyTheFirstFingerDownTurnsTheRing) {
    FingerWorld w;
    constexpr SDL_FingerID A = 11, B = 12, C = 13;
    w.Frame({Finger(SDL_FINGERDOWN, A, 0.5f, 0.8f)});
    ASSERT_TRUE(TouchControl::tc->isTouching);
    const float held = w.Turn();

    // A second finger comes, sweeps the screen both ways and lifts: the ring does not move.
    const std::vector<std::vector<SDL_Event>> second{
        {Finger(SDL_FINGERDOWN, B, 0.2f, 0.3f)},
        {Finger(SDL_FINGERMOTION, B, 0.9f, 0.3f)},
        {Finger(SDL_FINGERMOTION, B, 0.1f, 0.7f), Finger(SDL_FINGERMOTION, B, 0.6f, 0.9f)},
        {Finger(SDL_FINGERUP, B, 0.6f, 0.9f)},
    };
    for (const auto& events : second) {
        const InputState in = w.Frame(events);
        EXPECT_FALSE(in.pointerDown || in.pointerUp);
        EXPECT_TRUE(in.pointerHeld);
        EXPECT_FLOAT_EQ(w.Turn(), held);
    }
    // The first finger still steers.
    w.Frame({Finger(SDL_FINGERMOTION, A, 0.6f, 0.8f)});
    EXPECT_NE(w.Turn(), held);
    w.Frame();  // held still: the last turn of the drag is nothing, so the ring will not spin on

    // The second finger down again, the first lifts: the one left is not the pointer.
    w.Frame({Finger(SDL_FINGERDOWN, B, 0.3f, 0.3f)});
    EXPECT_TRUE(w.Frame({Finger(SDL_FINGERUP, A, 0.6f, 0.8f)}).pointerUp);
    const float lifted = w.Turn();
    for (float x : {0.8f, 0.2f, 0.9f}) {
        const InputState in = w.Frame({Finger(SDL_FINGERMOTION, B, x, 0.3f)});
        EXPECT_FALSE(in.pointerHeld || in.pointerDown);
        EXPECT_FLOAT_EQ(w.Turn(), lifted);
    }
    EXPECT_FALSE(w.Frame({Finger(SDL_FINGERUP, B, 0.9f, 0.3f)}).pointerUp);

    // Once no finger is the pointer, the next one down is.
    EXPECT_TRUE(w.Frame({Finger(SDL_FINGERDOWN, C, 0.5f, 0.8f)}).pointerDown);
    w.Frame({Finger(SDL_FINGERMOTION, C, 0.4f, 0.8f)});
    EXPECT_NE(w.Turn(), lifted);
}

TEST(Touch, AFingerThatLeavesTheScreenEndsTheDragWhereItLeft) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float x, y;   // where the finger goes, as SDL gives it
        Vec2 liftAt;  // the game's point of the release, bottom-left origin, 1080 x 1920
    } cases[] = {
        {"left edge", 0.0f, 0.7f, {0, 576}},
        {"right edge", 1.0f, 0.7f, {1080, 576}},
        {"top edge", 0.4f, 0.0f, {432, 1920}},
        {"bottom edge", 0.4f, 1.0f, {432, 0}},
        {"beyond the window", -0.3f, 1.4f, {0, 0}},
        {"nowhere", nan, 0.5f, {486, 576}},  // where the pointer last was
    };
    float spunOn = 0;  // the ring's turn after the leave, the same whatever the finger does later
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool comesBack : {false, true}) {
            SCOPED_TRACE(comesBack ? "and comes back" : "and stays out");
            FingerWorld w;
            w.Frame({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.7f)});
            w.Frame({Finger(SDL_FINGERMOTION, 5, 0.45f, 0.7f)});
            const InputState out = w.Frame({Finger(SDL_FINGERMOTION, 5, c.x, c.y)});
            EXPECT_TRUE(out.pointerUp);
            EXPECT_FALSE(out.pointerHeld);
            EXPECT_NEAR(out.pointer.x, c.liftAt.x, 1e-3f);
            EXPECT_NEAR(out.pointer.y, c.liftAt.y, 1e-3f);
            EXPECT_FALSE(TouchControl::tc->isTouching);
            // Whatever that finger does now is not a drag: the ring spins on as it was let go.
            for (int i = 0; i < 10; ++i) {
                const InputState in = comesBack ? w.Frame({Finger(SDL_FINGERMOTION, 5, 0.1f * i, 0.6f)}) : w.Frame();
                EXPECT_FALSE(in.pointerHeld || in.pointerDown || in.pointerUp);
            }
            const InputState up = w.Frame({Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
            EXPECT_FALSE(up.pointerUp) << "released twice";
            if (comesBack) {
                EXPECT_FLOAT_EQ(w.Turn(), spunOn);
            } else {
                spunOn = w.Turn();
            }
        }
    }
}

TEST(Touch, AFingerLandingOnTheEdgeIsNoPointerAndLeavesRoomForTheNext) {
    for (const auto& [x, y] : {std::pair{0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.0f}, {0.5f, 1.0f}}) {
        SCOPED_TRACE(::testing::Message() << x << ", " << y);
        sdl::InputTranslator t;
        t.SetLogicalSize(540, 960);
        InputState in;
        EXPECT_FALSE(t.Apply(Finger(SDL_FINGERDOWN, 1, x, y), in));
        EXPECT_FALSE(in.pointerDown || in.pointerHeld);
        EXPECT_TRUE(t.Apply(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), in));
        EXPECT_TRUE(in.pointerDown);
        EXPECT_NEAR(in.pointer.x, 270, 1e-3f);
    }
}

// ---- a real window, off screen

struct WindowCase {
    const char* name;
    int width, height;  // 0: full screen on the whole display
};

class LetterboxTest : public sdl::test::OffScreenTest {
protected:
    InputState Step() {
        InputState in;
        float dt = 0;
        EXPECT_TRUE(backend->Frame(in, dt));
        return in;
    }
    void Shape(const WindowCase& c) {
        if (c.width == 0) ASSERT_EQ(SDL_SetWindowFullscreen(backend->Window(), SDL_WINDOW_FULLSCREEN_DESKTOP), 0);
        else SDL_SetWindowSize(backend->Window(), c.width, c.height);
        Step();  // the renderer takes the new size from the window's events
        SDL_GetWindowSize(backend->Window(), &windowW, &windowH);
        scale = std::min(windowW / 540.0f, windowH / 960.0f);
        barX = (windowW - 540 * scale) / 2;
        barY = (windowH - 960 * scale) / 2;
    }
    // The window pixel that shows the game's point (bottom-left origin).
    SDL_Point WindowPixel(Vec2 game) const {
        return {static_cast<int>(std::floor(barX + game.x * scale)),
                static_cast<int>(std::floor(barY + (960 - game.y) * scale))};
    }
    SDL_Event Mouse(Uint32 type, SDL_Point at) const {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = backend->WindowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = at.x;
        e.button.y = at.y;
        return e;
    }

    int windowW = 0, windowH = 0;
    float scale = 1, barX = 0, barY = 0;
};

const WindowCase WINDOWS[] = {
    {"landscape", 1600, 900},
    {"tall and narrow", 540, 1400},
    {"larger portrait", 810, 1440},
    {"full screen", 0, 0},
};

// The game in a window of another shape: it keeps its 540 x 960 portrait screen, and a tap on the play
// button as the window shows it, by mouse or by finger, starts the game.
TEST_F(LetterboxTest, TheGameKeepsItsPortraitScreenAndATapReachesThePlayButtonThroughTheBars) {
    for (const WindowCase& c : WINDOWS) {
        for (const bool byFinger : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byFinger ? ", finger" : ", mouse"));
            Open();
            Shape(c);
            EXPECT_EQ(backend->ScreenWidth(), 540);
            EXPECT_EQ(backend->ScreenHeight(), 960);
            int logicalW = 0, logicalH = 0;
            SDL_RenderGetLogicalSize(SDL_GetRenderer(backend->Window()), &logicalW, &logicalH);
            EXPECT_EQ(logicalW, 540);
            EXPECT_EQ(logicalH, 960);
            if (c.width == 0) {
                EXPECT_GT(windowW, windowH) << "the dummy display is landscape";
            }

            Scene scene(SceneSettings{.screenWidth = backend->ScreenWidth(), .screenHeight = backend->ScreenHeight()});
            PrefsStore prefs(std::make_unique<MemoryPrefsStorage>());
            scene.GetServices().prefs = &prefs;
            const fs::path data = fs::temp_directory_path() / ("chromaring-access-" + std::to_string(::getpid()));
            scene::SceneContext ctx;
            ctx.dataDir = data;
            std::string error;
            auto run = scene::BuildGameScene(scene, ctx, error);
            ASSERT_TRUE(run) << error;
            auto frame = [&] {
                InputState in;
                float dt = 0;
                EXPECT_TRUE(backend->Frame(in, dt));
                scene.Frame(dt, in);
                return in;
            };
            frame();
            const GameObject* play = scene.Find("PlayButton");
            ASSERT_NE(play, nullptr);
            const Vec2 target = scene.MainCamera()->WorldToScreen(play->Position());
            const SDL_Point at = WindowPixel(target);
            // A finger names the middle of the pixel, as a fraction of the window.
            const float fx = (at.x + 0.5f) / static_cast<float>(windowW), fy = (at.y + 0.5f) / static_cast<float>(windowH);
            if (byFinger) {
                Push(Finger(SDL_FINGERDOWN, 9, fx, fy, backend->WindowId()));
            } else {
                Push(Mouse(SDL_MOUSEBUTTONDOWN, at));
            }
            const InputState down = frame();
            EXPECT_TRUE(down.pointerDown);
            EXPECT_NEAR(down.pointer.x, target.x, 1.0f + 1 / scale);
            EXPECT_NEAR(down.pointer.y, target.y, 1.0f + 1 / scale);
            if (byFinger) {
                Push(Finger(SDL_FINGERUP, 9, fx, fy, backend->WindowId()));
            } else {
                Push(Mouse(SDL_MOUSEBUTTONUP, at));
            }
            frame();
            EXPECT_TRUE(GameManager::gm->isPlaying) << "the play button was not hit";
            backend.reset();
            std::error_code ec;
            fs::remove_all(data, ec);
        }
    }
}

// SDL's renderer puts a finger in a bar or beyond the window on the edge of the game's screen; that
// ends the drag rather than pinning the pointer to the edge.
TEST_F(LetterboxTest, AFingerSlidingIntoABarOrOutOfTheWindowLiftsThePointer) {
    for (const WindowCase& c : WINDOWS) {
        SCOPED_TRACE(c.name);
        Open();
        Shape(c);
        const SDL_Point middle = WindowPixel({270, 480});
        const float mx = middle.x / static_cast<float>(windowW), my = middle.y / static_cast<float>(windowH);
        Push(Finger(SDL_FINGERDOWN, 3, mx, my, backend->WindowId()));
        ASSERT_TRUE(Step().pointerHeld);
        // A bar where the window has one, else just past the window's edge.
        const bool sideBars = barX >= 2, endBars = barY >= 2;
        const float outX = sideBars ? barX * 0.5f / windowW : -0.05f;
        const float outY = endBars ? barY * 0.5f / windowH : -0.05f;
        Push(Finger(SDL_FINGERMOTION, 3, sideBars || !endBars ? outX : mx, sideBars || !endBars ? my : outY,
                    backend->WindowId()));
        const InputState out = Step();
        EXPECT_TRUE(out.pointerUp);
        EXPECT_FALSE(out.pointerHeld);
        Push(Finger(SDL_FINGERMOTION, 3, mx, my, backend->WindowId()));
        EXPECT_FALSE(Step().pointerHeld) << "the finger came back but the drag had ended";
        backend.reset();
    }
}

}  // namespace
}  // namespace cr

#endif  // CHROMARING_HAVE_SDL
