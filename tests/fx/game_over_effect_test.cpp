// The game-over effect's wave (its per-frame approach and when it stops) and its flash.

#include "fx/game_over_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "fx_fixture.h"
#include "platform/renderers.h"

namespace cr {
namespace {

using fxtest::EffectScene;
using fxtest::FRAME_DT;
using fxtest::Watch;
using fxtest::Watcher;

// Radius after n steps of the same frame time: each closes the same share of what is left.
double ClosedForm(double dt, int n) { return 0.5 * (1 - std::pow(1 - std::min(dt / 0.4, 1.0), n)); }

struct Copy {
    GameObject* object;
    GameOverEffect* effect;
    Material* wave;
};

Copy MakeCopy(Scene& scene) {
    GameObject& o = scene.Instantiate("GameOverEffect", Vec3{}, 0);
    auto* effect = o.GetComponent<GameOverEffect>();
    return {&o, effect, &effect->afterWave->GetComponent<Renderer>()->GetMaterial()};
}

TEST(GameOverWave, InnerRadiusClosesInOnTheBlastRadiusUntilTheCopyGoes) {
    EffectScene fx;
    Copy c = MakeCopy(fx.scene);
    Watch watch;
    c.object->AddComponent<Watcher>(watch);
    std::vector<float> radii;
    watch.eachFrame = [&] {
        radii.push_back(c.effect->waveInnerRadius);
        // The material always carries what the component holds.
        EXPECT_EQ(c.wave->GetFloat("_InnerRadius", -1), c.effect->waveInnerRadius);
        EXPECT_EQ(c.wave->GetFloat("_OuterRadius", -1), 2.0f);
        EXPECT_TRUE(c.effect->isWaveRunning);
    };
    c.effect->RunEffect();
    fx.Frames(60);
    ASSERT_TRUE(watch.destroyed);
    ASSERT_EQ(radii.size(), 42u);
    for (std::size_t k = 0; k < radii.size(); ++k)
        EXPECT_NEAR(radii[k], ClosedForm(FRAME_DT, static_cast<int>(k + 1)), 2e-6) << "after step " << k + 1;
    EXPECT_NEAR(radii.back(), 0.416, 0.001);
}

TEST(GameOverWave, RunAfterWaveStartsFromAClosedHoleWhateverCameBefore) {
    EffectScene fx;
    Copy c = MakeCopy(fx.scene);
    c.wave->SetFloat("_InnerRadius", 0.3f);
    c.wave->SetFloat("_OuterRadius", 0.7f);
    c.effect->waveInnerRadius = 0.3f;
    c.effect->waveWaitTime = 5;
    c.effect->RunAfterWave();
    EXPECT_EQ(c.wave->GetFloat("_InnerRadius", -1), 0.0f);
    EXPECT_EQ(c.wave->GetFloat("_OuterRadius", -1), 2.0f);
    EXPECT_EQ(c.effect->waveInnerRadius, 0.0f);
    EXPECT_EQ(c.effect->waveWaitTime, GameOverEffect::START_WAVE_AFTER);
    EXPECT_TRUE(c.effect->isWaveRunning);
}

// A waiting wave only counts down; it moves on the first frame that finds no wait left.
TEST(GameOverWave, WaitHoldsTheWaveStillFrameByFrame) {
    EffectScene fx;
    Copy c = MakeCopy(fx.scene);
    c.effect->RunAfterWave();
    c.effect->waveWaitTime = 0.04f;  // 0.0233, 0.0067, then below zero after three frames
    for (int k = 1; k <= 3; ++k) {
        fx.Frames(1);
        EXPECT_EQ(c.effect->waveInnerRadius, 0.0f) << "frame " << k;
        EXPECT_NEAR(c.effect->waveWaitTime, 0.04f - static_cast<float>(k) * FRAME_DT, 1e-6);
    }
    fx.Frames(1);
    EXPECT_NEAR(c.effect->waveInnerRadius, ClosedForm(FRAME_DT, 1), 1e-7);
}

struct ArrivalCase {
    float dt;
    int maxFrames;  // it must have arrived by then
};

void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << "frame time " << c.dt; }

class GameOverWaveArrival : public testing::TestWithParam<ArrivalCase> {};

// Without the flash the copy stays, so the wave runs its full course: it stops once it is within a
// millionth of the blast radius (or can come no closer in a float), and is left alone from then on.
TEST_P(GameOverWaveArrival, StopsOnceAtTheBlastRadiusAndStaysThere) {
    const ArrivalCase& c = GetParam();
    SceneSettings settings;
    settings.maxDeltaTime = 1;  // let long frames through uncut
    EffectScene fx(true, settings);
    Copy copy = MakeCopy(fx.scene);
    copy.effect->RunAfterWave();
    int frame = 0;
    float before = 0;
    while (copy.effect->isWaveRunning && frame < c.maxFrames) {
        before = copy.effect->waveInnerRadius;
        fx.Frames(1, c.dt);
        ++frame;
    }
    ASSERT_FALSE(copy.effect->isWaveRunning) << "still running after " << frame << " frames";
    const float arrived = copy.effect->waveInnerRadius;
    EXPECT_NEAR(arrived, 0.5f, 2e-6);
    EXPECT_LE(arrived, 0.5f);
    if (frame > 1) {
        EXPECT_GT(std::abs(before - 0.5f), 0.5f * 1e-6f) << "it should have stopped a frame earlier";
    }
    fx.Frames(10, c.dt);
    EXPECT_EQ(copy.effect->waveInnerRadius, arrived);
    EXPECT_EQ(copy.wave->GetFloat("_InnerRadius", -1), arrived);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, GameOverWaveArrival,
                         testing::Values(ArrivalCase{1.0f / 60, 2000},
                                         // Steps this small stall short of the tolerance in a float.
                                         ArrivalCase{1.0f / 240, 8000},
                                         // A frame longer than the wave's time scale closes it at once.
                                         ArrivalCase{0.5f, 1}));

TEST(GameOverFlash, FadesInOverATenthThenOutOverSixTenthsOnEasedCurves) {
    EffectScene fx;
    Copy c = MakeCopy(fx.scene);
    auto* flash = c.effect->initialBlast->GetComponent<SpriteRenderer>();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->color.a, 0.0f) << "the flash starts unseen";
    Watch watch;
    c.object->AddComponent<Watcher>(watch);
    std::vector<float> alpha;
    watch.eachFrame = [&] { alpha.push_back(flash->color.a); };
    c.effect->RunEffect();
    fx.Frames(42);
    ASSERT_EQ(alpha.size(), 42u);
    // Ease-out: three of six frames in (half the time) it is three quarters of the way.
    EXPECT_NEAR(alpha[2], 0.75f, 1e-3);
    EXPECT_NEAR(alpha[5], 1.0f, 1e-5);
    EXPECT_NEAR(alpha[23], 0.25f, 1e-3);  // half of the fade-out
    for (std::size_t k = 1; k < 6; ++k) EXPECT_GT(alpha[k], alpha[k - 1]) << k;
    for (std::size_t k = 6; k < 42; ++k) EXPECT_LT(alpha[k], alpha[k - 1]) << k;
    EXPECT_GT(alpha[40], 0.0f) << "still fading on the frame before the last";
}

}  // namespace
}  // namespace cr
