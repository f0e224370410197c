// The camera shake: where every step puts the camera, when it ends, and overlapping shakes.

#include "fx/camera_shaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "fx_fixture.h"
#include "platform/camera.h"

namespace cr {
namespace {

constexpr Vec3 REST{1.5f, -2.0f, -10.0f};

// The offset the shake gives after `t` seconds of it.
Vec3 Offset(double t) {
    return {static_cast<float>(0.1 * std::sin(2 * PI * t / 0.07)),
            static_cast<float>(0.1 * std::cos(2 * PI * t / 0.08)), 0};
}

struct ShakeScene {
    ShakeScene() {
        camera = &scene.CreateObject("Main Camera");
        camera->SetLocalPosition(REST);
        camera->AddComponent<Camera>();
        shaker = &camera->AddComponent<CameraShaker>();
        scene.AwakePending();
        scene.Frame(fxtest::FRAME_DT, InputState{});
    }
    Vec3 Position() const { return camera->LocalPosition(); }

    Scene scene;
    GameObject* camera = nullptr;
    CameraShaker* shaker = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_EQ(a.z, b.z);
}

struct ShakeCase {
    float dt;
    int restoredOnFrame;  // the first frame whose step finds 0.2 s elapsed
};

void PrintTo(const ShakeCase& c, std::ostream* os) { *os << "frame " << c.dt << " s"; }

class CameraShakeTest : public testing::TestWithParam<ShakeCase> {};

TEST_P(CameraShakeTest, EveryStepBeforeTheEndMovesTheCameraAndTheLastPutsItExactlyBack) {
    const ShakeCase& c = GetParam();
    ShakeScene s;
    s.shaker->ShakeTheCamera();
    // The first step runs at once with no time passed: the cosine of nothing lifts the camera.
    EXPECT_EQ(s.Position().x, REST.x);
    EXPECT_NEAR(s.Position().y, REST.y + 0.1f, 1e-6);
    EXPECT_TRUE(s.shaker->IsShaking());
    for (int k = 1; k < c.restoredOnFrame; ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k);
        s.scene.Frame(c.dt, InputState{});
        const Vec3 p = s.Position();
        EXPECT_NE(p, REST) << "a step before the end must move the camera";
        ExpectNear(p, REST + Offset(static_cast<double>(k) * c.dt), 1e-5f);
    }
    s.scene.Frame(c.dt, InputState{});
    EXPECT_EQ(s.Position(), REST) << "exactly back, not near";
    EXPECT_FALSE(s.shaker->IsShaking());
    EXPECT_EQ(s.scene.Timers().ActiveCount(), 0u);
    s.scene.Frame(c.dt, InputState{});
    EXPECT_EQ(s.Position(), REST);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, CameraShakeTest,
                         testing::Values(ShakeCase{1.0f / 60, 13},  // twelve frames add up to 0.2 s
                                         ShakeCase{0.1f, 3},       // 0.1 + 0.1 is 0.2 exactly in a float
                                         ShakeCase{0.25f, 2}));    // one frame overshoots the time

// A second shake started mid-shake swings about the camera's true resting place, not the displaced
// spot the first one had put it on, and only the end of the last shake settles the camera.
TEST(CameraShake, OverlappingShakesSettleOnTheRestingPlace) {
    ShakeScene s;
    s.shaker->ShakeTheCamera();
    for (int k = 0; k < 5; ++k) s.scene.Frame(fxtest::FRAME_DT, InputState{});
    ASSERT_NE(s.Position(), REST);
    s.shaker->ShakeTheCamera();  // its first step writes at once
    ExpectNear(s.Position(), REST + Offset(0), 1e-6f);
    // Each shake writes every frame; the later one writes last. Both stay within one amplitude.
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k << " of the second shake");
        s.scene.Frame(fxtest::FRAME_DT, InputState{});
        ExpectNear(s.Position(), REST + Offset(k * static_cast<double>(fxtest::FRAME_DT)), 1e-5f);
        EXPECT_TRUE(s.shaker->IsShaking());
    }
    s.scene.Frame(fxtest::FRAME_DT, InputState{});
    EXPECT_EQ(s.Position(), REST);
    EXPECT_FALSE(s.shaker->IsShaking());
    EXPECT_EQ(s.scene.Timers().ActiveCount(), 0u);
}

// A shake that starts after another has ended takes the camera's position anew.
TEST(CameraShake, ALaterShakeTakesTheCurrentPositionAsItsStart) {
    ShakeScene s;
    s.shaker->ShakeTheCamera();
    for (int k = 0; k < 13; ++k) s.scene.Frame(fxtest::FRAME_DT, InputState{});
    ASSERT_FALSE(s.shaker->IsShaking());
    const Vec3 moved{4, 5, -10};
    s.camera->SetLocalPosition(moved);
    s.shaker->ShakeTheCamera();
    for (int k = 0; k < 13; ++k) s.scene.Frame(fxtest::FRAME_DT, InputState{});
    EXPECT_EQ(s.Position(), moved);
}

TEST(CameraShake, RemovingTheCameraMidShakeDropsTheShake) {
    ShakeScene s;
    s.shaker->ShakeTheCamera();
    s.scene.Frame(fxtest::FRAME_DT, InputState{});
    s.scene.Destroy(*s.camera);
    s.scene.Frame(fxtest::FRAME_DT, InputState{});
    EXPECT_EQ(s.scene.Timers().ActiveCount(), 0u);
    for (int k = 0; k < 20; ++k) s.scene.Frame(fxtest::FRAME_DT, InputState{});
}

}  // namespace
}  // namespace cr
