// The red border pulse: shown by GameOver, coloured by a sine, hidden after its duration.

#include "fx/game_over_border_flash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "fx_fixture.h"
#include "platform/ui.h"
#include "scene/effect_art.h"

namespace cr {
namespace {

using fxtest::KeyPress;

// The flash sits on the camera, the panel under it, as the scene builds them.
struct BorderScene {
    // Wakes the objects and runs one frame without input, so a test starts after the first frame
    // with the panel still hidden. The view size of 5.625 by 10 is what the last test expects of
    // the image.
    explicit BorderScene(bool debugKeys = true) {
        camera = &scene.CreateObject("Main Camera");
        flash = &scene::AddBorderFlash(scene, *camera, 5.625f, 10, debugKeys);
        panel = flash->gameOverPanel;
        scene.AwakePending();
        scene.Frame(fxtest::FRAME_DT, InputState{});
    }
    bool Shown() const { return panel->ActiveSelf(); }
    float Alpha() const { return panel->GetComponent<UIImage>()->color.a; }

    // Owns the objects that the pointers below refer to, so those pointers must not outlive it.
    Scene scene;
    GameObject* camera = nullptr;
    GameObject* panel = nullptr;
    GameOverBorderFlash* flash = nullptr;
};

TEST(GameOverBorderFlash, TakesThePanelsImageAndHidesThePanelAtCreation) {
    BorderScene b;
    ASSERT_NE(b.panel, nullptr);
    EXPECT_EQ(b.flash->img, b.panel->GetComponent<UIImage>());
    EXPECT_FALSE(b.Shown());
    b.scene.Frame(fxtest::FRAME_DT, InputState{});
    EXPECT_FALSE(b.Shown()) << "nothing starts it but GameOver";
}

// One pulse setting. The hiding frame is the smallest k for which k * dt is greater than the
// duration: with 0.3 s frames and 2 s, six frames make 1.8 and seven make 2.1, so it is 7.
struct PulseCase {
    float dt;
    float duration;
    float speedFactor;
    int hiddenOnFrame;  // the first frame whose summed frame times exceed the duration
};

// GoogleTest finds this through its argument's type, so it has to stay in the namespace of
// PulseCase.
void PrintTo(const PulseCase& c, std::ostream* os) {
    *os << "frame " << c.dt << " s, duration " << c.duration << ", speed " << c.speedFactor;
}

class BorderPulseTest : public testing::TestWithParam<PulseCase> {};

TEST_P(BorderPulseTest, RedSineWhileShownNeverAboveOneHiddenOnceTheDurationIsPassed) {
    const PulseCase& c = GetParam();
    BorderScene b;
    b.flash->duration = c.duration;
    b.flash->speedFactor = c.speedFactor;
    b.flash->GameOver();
    EXPECT_TRUE(b.Shown());
    EXPECT_EQ(b.Alpha(), 0.0f) << "the pulse starts clear";
    float peak = 0;
    // Stops one frame short of the hiding frame, which is stepped on its own after the loop.
    for (int k = 1; k < c.hiddenOnFrame; ++k) {
        b.scene.Frame(c.dt, InputState{});
        ASSERT_TRUE(b.Shown()) << "hidden early, on frame " << k;
        const UIImage& img = *b.flash->img;
        // Worked out in double by one multiplication, while the component keeps a float, hence the
        // tolerances below.
        const double elapsed = static_cast<double>(k) * c.dt;
        EXPECT_NEAR(b.flash->runtTime, elapsed, 1e-4);
        // With 0.25 s frames and speed 2, frame 3 gives sin(1.5), about 0.997, and frame 7 gives
        // sin(3.5), about -0.35, which is expected as 0.
        EXPECT_NEAR(img.color.a, std::max(0.0, std::sin(elapsed * c.speedFactor)), 1e-4) << "frame " << k;
        EXPECT_LE(img.color.a, 1.0f);
        EXPECT_GE(img.color.a, 0.0f) << "a negative sine shows as clear";
        EXPECT_EQ(img.color.r, 1.0f);
        EXPECT_EQ(img.color.g, 0.0f);
        EXPECT_EQ(img.color.b, 0.0f);
        peak = std::max(peak, img.color.a);
    }
    b.scene.Frame(c.dt, InputState{});
    EXPECT_FALSE(b.Shown()) << "still shown on frame " << c.hiddenOnFrame;
    // The limit is below 1 because coarse frames can step over the top of the sine: with 0.3 s
    // frames the highest sample is sin(1.8), about 0.97.
    EXPECT_GT(peak, 0.9f) << "the pulse swells to (nearly) full red";
    // Once hidden it stays so, and its clock stops.
    const float stoppedAt = b.flash->runtTime;
    b.scene.Frame(c.dt, InputState{});
    EXPECT_FALSE(b.Shown());
    EXPECT_EQ(b.flash->runtTime, stoppedAt);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BorderPulseTest,
    testing::Values(PulseCase{1.0f / 60, 2, 2, 121},  // 120 frames are exactly 2 s: not yet more
                    PulseCase{0.25f, 2, 2, 9},        // 8 x 0.25 is 2 exactly in binary, so 9
                    PulseCase{0.3f, 2, 2, 7}, PulseCase{0.125f, 0.5f, 4, 5}));

TEST(GameOverBorderFlash, GameOverWhileRunningStartsAgainFromTheBeginning) {
    BorderScene b;
    b.flash->GameOver();
    // One second at 60 frames a second, so the second GameOver arrives in the middle of a running
    // pulse.
    for (int k = 0; k < 60; ++k) b.scene.Frame(fxtest::FRAME_DT, InputState{});
    ASSERT_GT(b.Alpha(), 0.5f);
    b.flash->GameOver();
    EXPECT_EQ(b.flash->runtTime, 0.0f);
    EXPECT_EQ(b.Alpha(), 0.0f);
    // Counted from the first GameOver this reaches 3 s, so a clock that was not set back would
    // have hidden the panel by now.
    for (int k = 0; k < 120; ++k) b.scene.Frame(fxtest::FRAME_DT, InputState{});
    EXPECT_TRUE(b.Shown()) << "the restart counts its own two seconds";
    b.scene.Frame(fxtest::FRAME_DT, InputState{});
    EXPECT_FALSE(b.Shown());
}

TEST(GameOverBorderFlash, DebugKeyGStartsThePulseOnlyWithDebugKeys) {
    struct Case {
        bool debugKeys;
        Key key;
        bool starts;
    };
    // The third case keeps the debug keys on but presses another key, which shows that the
    // reaction is tied to G.
    const Case cases[] = {{true, Key::G, true}, {false, Key::G, false}, {true, Key::B, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "debug keys " << c.debugKeys << ", key " << (c.key == Key::G ? "G" : "B"));
        // A new scene for each case, so a pulse started by one cannot show up in the next.
        BorderScene b(c.debugKeys);
        b.scene.Frame(fxtest::FRAME_DT, KeyPress(c.key));
        EXPECT_EQ(b.Shown(), c.starts);
        if (!c.starts) continue;
        // The key is seen after the frame's own step, so the pulse's clock starts on the next frame.
        EXPECT_EQ(b.flash->runtTime, 0.0f);
        b.scene.Frame(fxtest::FRAME_DT, InputState{});
        EXPECT_NEAR(b.flash->runtTime, fxtest::FRAME_DT, 1e-7);
    }
}

TEST(GameOverBorderFlash, PanelSitsOnTheCameraAndSpansTheView) {
    BorderScene b;
    EXPECT_EQ(b.panel->Parent(), b.camera);
    EXPECT_EQ(b.panel->LocalPosition(), Vec3{});
    const UIImage& img = *b.flash->img;
    EXPECT_EQ(img.width, 5.625f);
    EXPECT_EQ(img.height, 10.0f);
    EXPECT_GE(img.sortingOrder, scene::BORDER_ORDER);
    ASSERT_NE(img.sprite, nullptr);
}

}  // namespace
}  // namespace cr
