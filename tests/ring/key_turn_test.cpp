// Turning the ring with held keys and a pad: the ease into a steady rate, the direction of each
// control, the free spin when they are let go, and what a finger or a stopped game does to them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/game_manager.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "ring/touch_control.h"

namespace cr {
namespace {

class KeyTurnTest : public ::testing::Test {
protected:
    void Build(float frame = 1.0f / 60.0f) {
        frame_ = frame;
        scene = std::make_unique<Scene>(SceneSettings{.screenWidth = 1000, .screenHeight = 1000, .seed = 1});
        ring = &scene->CreateObject("Rotator");
        touch = &ring->AddComponent<TouchControl>();
        scene->AwakePending();
        GameManager::gm = &manager;
        manager.isPlaying = true;
        Step({});  // the first frame: TouchControl starts
    }
    void TearDown() override {
        scene.reset();
        if (GameManager::gm == &manager) GameManager::gm = nullptr;
    }
    static InputState Held(bool left, bool right, float turn = 0) {
        InputState in;
        in.HoldKey(Key::Left, left);
        in.HoldKey(Key::Right, right);
        in.turn = turn;
        return in;
    }
    // The frame's turn of the ring, degrees.
    float Step(const InputState& in) {
        const float before = ring->LocalRotation();
        scene->Frame(frame_, in);
        return ring->LocalRotation() - before;
    }

    float frame_ = 1.0f / 60.0f;
    GameManager manager;
    std::unique_ptr<Scene> scene;
    GameObject* ring = nullptr;
    TouchControl* touch = nullptr;
};

TEST_F(KeyTurnTest, EachControlEasesIntoItsSteadyRate) {
    struct Case {
        const char* name;
        InputState in;
        float share;  // of the full rate, + counter-clockwise
    };
    const Case cases[] = {
        {"left key: counter-clockwise", Held(true, false), 1},
        {"right key: clockwise", Held(false, true), -1},
        {"pad turned fully right", Held(false, false, 1), -1},
        {"pad turned halfway left", Held(false, false, -0.5f), 0.5f},
        {"left key and the pad fully right cancel out", Held(true, false, 1), 0},
        {"right key and the pad right do not exceed full", Held(false, true, 1), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        ASSERT_EQ(touch->speed, 0);
        const float steady = c.share * touch->keyTurnRate / 60.0f;
        const int easeFrames = static_cast<int>(std::ceil(touch->keyEaseTime * 60.0f));
        float last = 0;
        for (int f = 1; f <= easeFrames + 30; ++f) {
            const float turn = Step(c.in);
            if (c.share == 0) {
                ASSERT_EQ(turn, 0) << "frame " << f;
                continue;
            }
            if (f < easeFrames) {
                // Easing in: each frame turns further than the last, short of the steady rate.
                ASSERT_GT(std::abs(turn), std::abs(last)) << "frame " << f;
                ASSERT_LT(std::abs(turn), std::abs(steady)) << "frame " << f;
            } else if (f > easeFrames) {
                ASSERT_NEAR(turn, steady, 1e-4f) << "frame " << f;
            }
            ASSERT_NEAR(touch->speed, turn, 1e-5f) << "the free spin would go on from this turn";
            last = turn;
        }
        if (c.share != 0) {
            EXPECT_NEAR(std::abs(Step(c.in)) * 60.0f, std::abs(c.share) * 240.0f, 0.01f) << "degrees a second";
        }
    }
}

TEST_F(KeyTurnTest, RateIsPerSecondWhateverTheFrameRate) {
    for (const float frame : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f}) {
        SCOPED_TRACE(1 / frame);
        Build(frame);
        float turned = 0;
        const int frames = static_cast<int>(std::lround(2.0f / frame));
        for (int f = 0; f < frames; ++f) turned += Step(Held(false, true));
        // Two seconds held: 480° but for half the ease's time at the full rate (18°), within the
        // steps a frame's length makes of the ease.
        EXPECT_NEAR(turned, -(2 * 240.0f - 240.0f * touch->keyEaseTime * 0.5f), 4.5f);
    }
}

TEST_F(KeyTurnTest, LettingGoSpinsOnLikeTheEndOfADrag) {
    Build();
    for (int f = 0; f < 30; ++f) Step(Held(true, false));
    float expected = touch->speed;
    ASSERT_NEAR(expected, 4.0f, 1e-4f);
    // The same decay as after a drag: a thirtieth a frame above 1°/frame, a sixth below, stopping under 0.3°.
    int frames = 0;
    float coasted = 0;
    while (expected != 0) {
        ASSERT_LT(++frames, 1000) << "the spin must stop";
        expected -= expected * (std::abs(expected) > 1 ? 1.0f / 30.0f : 1.0f / 6.0f);
        if (std::abs(expected) < 0.3f) expected = 0;
        const float turn = Step({});
        ASSERT_NEAR(turn, expected, 1e-4f) << "frame " << frames;
        coasted += turn;
    }
    EXPECT_GT(coasted, 80.0f) << "a key let go at full rate coasts as far as a drag at that rate";
    // Pressed again, the ease starts over from rest.
    EXPECT_LT(std::abs(Step(Held(true, false))), 1.0f);
}

TEST_F(KeyTurnTest, TurningTheOtherWayEasesThroughZeroFromTheSpinItHad) {
    Build();
    for (int f = 0; f < 30; ++f) Step(Held(true, false));
    const float full = touch->speed;
    const float first = Step(Held(false, true));
    EXPECT_GT(first, 0) << "the ring does not jump to the other way";
    EXPECT_LT(first, full);
    float turn = first;
    for (int f = 0; f < 30; ++f) turn = Step(Held(false, true));
    EXPECT_NEAR(turn, -full, 1e-4f);
    // A press while the ring spins fast (the opening spin) slows it within the ease, not at once.
    Build();
    touch->speed = 18;
    EXPECT_GT(Step(Held(false, true)), 10.0f);
    for (int f = 0; f < 30; ++f) turn = Step(Held(false, true));
    EXPECT_NEAR(turn, -full, 1e-4f);
}

TEST_F(KeyTurnTest, AFingerTakesOverAndNothingTurnsWhileNotPlaying) {
    Build();
    for (int f = 0; f < 30; ++f) Step(Held(true, false));
    // The finger down with the key still held: the drag's rules, which do not turn on touching down.
    InputState finger = Held(true, false);
    finger.pointerDown = finger.pointerHeld = true;
    finger.pointer = {400, 300};
    EXPECT_EQ(Step(finger), 0);
    finger.pointerDown = false;
    finger.pointer = {410, 300};
    EXPECT_FLOAT_EQ(Step(finger), 5) << "the drag alone turns";
    finger.pointerHeld = false;
    finger.pointerUp = true;
    EXPECT_EQ(Step(finger), 0);
    // Lifted with the key still held: the key turns again, easing from the drag's last turn (5°) to
    // its own 4° a frame, a ninth of the way in the first frame.
    EXPECT_NEAR(Step(Held(true, false)), 5.0f + (4.0f - 5.0f) / 9.0f, 1e-4f);

    manager.isPlaying = false;
    for (int f = 0; f < 10; ++f) EXPECT_EQ(Step(Held(false, true, 1)), 0);
    manager.isPlaying = true;
    // Held through the stop, the turn eases in again from the spin the stop kept: a ninth of the way
    // to the full rate in the first 1/60 s of the 0.15 s ease.
    const float kept = touch->speed;
    EXPECT_NEAR(Step(Held(false, true)), kept + (-4.0f - kept) / 9.0f, 1e-4f);
}

// With the game speed assist the keys, like a finger, keep their pace; let go, the ring spins on as it
// does after a drag at that assist.
TEST_F(KeyTurnTest, TheGameSpeedAssistSlowsTheSpinButNotTheKeys) {
    Build();
    scene->SetTimeScale(0.7f);
    float turn = 0;
    for (int f = 0; f < 30; ++f) turn = Step(Held(false, true));
    EXPECT_NEAR(turn, -4.0f, 1e-4f);
    float expected = touch->speed;
    for (int f = 0; f < 20; ++f) {
        // The free spin of the assist: the speed decays by game time and turns 70 % of itself a frame.
        expected -= expected * std::clamp(0.7f / 60.0f * (std::abs(expected) > 1 ? 2.0f : 10.0f), 0.0f, 1.0f);
        EXPECT_NEAR(Step({}), expected * 0.7f, 1e-4f) << "frame " << f;
    }
}

TEST_F(KeyTurnTest, TheScaleHookScalesTheRateUpToTheClamp) {
    for (const float scale : {0.5f, 2.0f, 20.0f}) {
        SCOPED_TRACE(scale);
        Build();
        touch->keyTurnScale = scale;
        float turn = 0;
        for (int f = 0; f < 30; ++f) turn = Step(Held(true, false));
        EXPECT_NEAR(turn, std::min(touch->maxRotSpeed, 4.0f * scale), 1e-4f);
    }
}

}  // namespace
}  // namespace cr
