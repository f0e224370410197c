// How long the end-of-game effect copies live, and what their debug keys do to a running copy.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "fx/game_over_effect.h"
#include "fx/level_completed_effect.h"
#include "fx_fixture.h"
#include "platform/log.h"

namespace cr {
namespace {

using fxtest::EffectScene;
using fxtest::Exists;
using fxtest::FRAME_DT;
using fxtest::Watch;
using fxtest::Watcher;

enum class Effect { GameOver, LevelCompleted };

const char* TemplateName(Effect e) { return e == Effect::GameOver ? "GameOverEffect" : "LevelCompletedEffect"; }

// Starts a copy the way the game controller does: the game-over one with its two calls in order.
void StartEffect(GameObject& copy, Effect e) {
    if (e == Effect::GameOver) {
        auto* fx = copy.GetComponentInChildren<GameOverEffect>();
        ASSERT_NE(fx, nullptr);
        fx->RunAfterWave();
        fx->RunInitialBlast();
    } else {
        auto* fx = copy.GetComponentInChildren<LevelCompletedEffect>();
        ASSERT_NE(fx, nullptr);
        fx->RunEffect();
    }
}

// ---------------------------------------------------------------- lifetime

struct LifetimeCase {
    Effect effect;
    bool startedInsideStep;  // from a timed step, as the game controller does, or between frames
    int frames;              // at 60 frames per second
};

void PrintTo(const LifetimeCase& c, std::ostream* os) {
    *os << TemplateName(c.effect) << (c.startedInsideStep ? ", started in a timed step" : ", started between frames");
}

class EffectLifetimeTest : public testing::TestWithParam<LifetimeCase> {};

TEST_P(EffectLifetimeTest, CopyIsGoneAtTheEndOfItsLastFrameAndPresentBefore) {
    const LifetimeCase& c = GetParam();
    EffectScene fx;
    Watch watch;
    std::uint64_t id = 0;
    std::uint64_t startFrame = 0;
    auto start = [&] {
        GameObject& copy = fx.scene.Instantiate(TemplateName(c.effect), Vec3{}, 0);
        copy.AddComponent<Watcher>(watch);
        id = copy.Id();
        startFrame = fx.scene.GetTime().frameCount;
        StartEffect(copy, c.effect);
    };
    if (c.startedInsideStep) {
        fx.scene.Timers().After(0, 0.3, start);
        for (int guard = 0; id == 0 && guard < 100; ++guard) fx.Frames(1);
        ASSERT_NE(id, 0u);
    } else {
        start();
    }

    for (int k = 1; k < c.frames; ++k) {
        fx.Frames(1);
        ASSERT_TRUE(Exists(fx.scene, id)) << "gone early, after " << k << " frames";
    }
    fx.Frames(1);
    EXPECT_FALSE(Exists(fx.scene, id));
    EXPECT_TRUE(watch.destroyed);
    EXPECT_EQ(watch.destroyedInFrame, startFrame + static_cast<std::uint64_t>(c.frames));
    // Nothing of the copy keeps running.
    EXPECT_EQ(fx.scene.Tweens().ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothEffects, EffectLifetimeTest,
                         testing::Values(LifetimeCase{Effect::GameOver, false, 42},
                                         LifetimeCase{Effect::GameOver, true, 42},
                                         LifetimeCase{Effect::LevelCompleted, false, 60},
                                         LifetimeCase{Effect::LevelCompleted, true, 60}));

// A component with no art configured (a bare copy, as a test of the game flow may build) still keeps
// the copy for exactly the effect's time, and says once what is missing.
TEST(EffectLifetime, CopyWithoutArtLivesAsLongAndSaysSo) {
    struct Case {
        Effect effect;
        int frames;
        const char* complaint;
    };
    const Case cases[] = {{Effect::GameOver, 42, "GameOverEffect: the flash has no sprite"},
                          {Effect::LevelCompleted, 60, "LevelCompletedEffect: the glare has no sprite"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(TemplateName(c.effect));
        Scene scene;
        scene.Frame(FRAME_DT, InputState{});
        GameObject& bare = scene.CreateObject("bare");
        if (c.effect == Effect::GameOver)
            bare.AddComponent<GameOverEffect>();
        else
            bare.AddComponent<LevelCompletedEffect>();
        scene.AwakePending();
        const std::uint64_t id = bare.Id();
        log::Capture capture;
        StartEffect(bare, c.effect);
        EXPECT_EQ(capture.Count(c.complaint), 1);
        for (int k = 1; k < c.frames; ++k) scene.Frame(FRAME_DT, InputState{});
        EXPECT_TRUE(Exists(scene, id));
        scene.Frame(FRAME_DT, InputState{});
        EXPECT_FALSE(Exists(scene, id));
    }
}

// ---------------------------------------------------------------- debug keys on a running copy

struct ReplayCase {
    Effect effect;
    Key key;
    bool debugKeys;
    bool replays;
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << TemplateName(c.effect) << ", key " << (c.key == Key::B ? "B" : "G")
        << (c.debugKeys ? ", debug keys on" : ", debug keys off");
}

class EffectReplayTest : public testing::TestWithParam<ReplayCase> {};

// A replay starts a second sequence on the same copy; the first to finish (the original) removes the
// copy at its usual time and takes the replay with it, with no second removal and no late call.
TEST_P(EffectReplayTest, KeyReplaysOnlyItsOwnEffectAndTheFirstSequenceStillEndsTheCopy) {
    const ReplayCase& c = GetParam();
    constexpr int PRESS_AFTER = 20;
    const int lifetime = c.effect == Effect::GameOver ? 42 : 60;
    EffectScene fx(c.debugKeys);
    Watch watch;
    GameObject& copy = fx.scene.Instantiate(TemplateName(c.effect), Vec3{}, 0);
    copy.AddComponent<Watcher>(watch);
    auto* gameOver = copy.GetComponent<GameOverEffect>();
    const std::uint64_t id = copy.Id();
    const std::uint64_t startFrame = fx.scene.GetTime().frameCount;
    StartEffect(copy, c.effect);

    fx.Frames(PRESS_AFTER - 1);
    ASSERT_EQ(fx.scene.Tweens().ActiveCount(), 1u);
    fx.scene.Frame(FRAME_DT, fxtest::KeyPress(c.key));
    EXPECT_EQ(fx.scene.Tweens().ActiveCount(), c.replays ? 2u : 1u);
    if (gameOver) {
        // The press frame restarts the wave and then takes its first step from a closed hole.
        const double steps = c.replays ? 1 : PRESS_AFTER;
        EXPECT_NEAR(gameOver->waveInnerRadius, 0.5 * (1 - std::pow(1 - FRAME_DT / 0.4, steps)), 1e-5);
    }

    fx.Frames(lifetime - PRESS_AFTER - 1);
    EXPECT_TRUE(Exists(fx.scene, id));
    fx.Frames(1);
    EXPECT_FALSE(Exists(fx.scene, id));
    EXPECT_EQ(watch.destroyedInFrame, startFrame + static_cast<std::uint64_t>(lifetime));
    EXPECT_EQ(fx.scene.Tweens().ActiveCount(), 0u);
    // Well past where the replay would have ended: nothing reaches the removed copy.
    fx.Frames(lifetime);
    EXPECT_FALSE(Exists(fx.scene, id));
}

INSTANTIATE_TEST_SUITE_P(Keys, EffectReplayTest,
                         testing::Values(ReplayCase{Effect::GameOver, Key::B, true, true},
                                         ReplayCase{Effect::GameOver, Key::B, false, false},
                                         ReplayCase{Effect::GameOver, Key::G, true, false},
                                         ReplayCase{Effect::LevelCompleted, Key::G, true, true},
                                         ReplayCase{Effect::LevelCompleted, Key::G, false, false},
                                         ReplayCase{Effect::LevelCompleted, Key::B, true, false}));

// Two copies at once (a debug jump can end a game while the last effect still plays): each goes at
// its own time, and a key replays both.
TEST(EffectReplay, KeyReachesEveryCopyAndEachEndsOnItsOwnClock) {
    EffectScene fx;
    GameObject& first = fx.scene.Instantiate("GameOverEffect", Vec3{}, 0);
    StartEffect(first, Effect::GameOver);
    const std::uint64_t firstId = first.Id();
    fx.Frames(10);
    GameObject& second = fx.scene.Instantiate("GameOverEffect", Vec3{}, 0);
    StartEffect(second, Effect::GameOver);
    const std::uint64_t secondId = second.Id();
    fx.scene.Frame(FRAME_DT, fxtest::KeyPress(Key::B));
    EXPECT_EQ(fx.scene.Tweens().ActiveCount(), 4u);
    fx.Frames(42 - 11);  // the first copy's 42nd frame
    EXPECT_FALSE(Exists(fx.scene, firstId));
    EXPECT_TRUE(Exists(fx.scene, secondId));
    fx.Frames(10);
    EXPECT_FALSE(Exists(fx.scene, secondId));
    EXPECT_EQ(fx.scene.Tweens().ActiveCount(), 0u);
}

}  // namespace
}  // namespace cr
