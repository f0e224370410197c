// Turning the ring: drags, the free spin after the finger lifts, the initial spin, and the two small
// rotation helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/game_manager.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "ring/fixed_rotation.h"
#include "ring/rotator.h"
#include "ring/touch_control.h"

namespace cr {
namespace {

// Drives the ring's turning components through real scene frames and measures the angle each frame
// adds. The touch tests share a fixture that builds a new scene, puts one touch-controlled object
// in it and registers a playing controller, then feeds it one pointer state per frame. A drag sets
// a speed, the frames after the lift let that speed decay, and the initial spin enters the same
// decay. The helper tests need no controller: they build their own scene, wake it so that creation
// code runs, then step frames and compare world rotations.
constexpr float FRAME = 1.0f / 60.0f;

// Build must run before any pointer step, and may run again within a test: it replaces the scene
// and points ring and touch at the new objects, while the one manager is reused and set back to
// playing.
class TouchControlTest : public ::testing::Test {
protected:
    void Build(int width = 1000, int height = 1000, std::uint32_t seed = 1) {
        scene = std::make_unique<Scene>(SceneSettings{.screenWidth = width, .screenHeight = height, .seed = seed});
        ring = &scene->CreateObject("Rotator");
        touch = &ring->AddComponent<TouchControl>();
        scene->AwakePending();
        GameManager::gm = &manager;
        manager.isPlaying = true;
    }
    void TearDown() override {
        scene.reset();
        // The global holds a raw pointer to this fixture's member, so it must not outlive the
        // test. The comparison leaves alone a pointer that is no longer ours, as when a test has
        // cleared it.
        if (GameManager::gm == &manager) GameManager::gm = nullptr;
    }

    // One frame each: the finger goes down, moves (held), lifts, or nothing happens.
    float Down(float x, float y) { return Step({.pointerDown = true, .pointerHeld = true, .pointer = {x, y}}); }
    // No pointerDown here, so the component has to measure the move from the position it kept from
    // an earlier frame.
    float Move(float x, float y) { return Step({.pointerHeld = true, .pointer = {x, y}}); }
    float Up(float x, float y) { return Step({.pointerUp = true, .pointer = {x, y}}); }
    float Idle() { return Step({}); }
    // The frame's turn of the ring, degrees.
    float Step(const InputState& in) {
        // A plain difference works only while the local angle is not wrapped: a turn of -5 from 0
        // must read as -5, not 355.
        const float before = ring->LocalRotation();
        scene->Frame(FRAME, in);
        return ring->LocalRotation() - before;
    }

    GameManager manager;
    std::unique_ptr<Scene> scene;
    GameObject* ring = nullptr;
    TouchControl* touch = nullptr;
};

TEST_F(TouchControlTest, DragTurnsTheRingLikeTheRimOfAWheel) {
    struct Case {
        const char* name;
        int width, height;
        Vec2 from, to;
        float turn;
    };
    // On a 1000 pixel wide screen 10 pixels give 5 degrees, on a 500 wide one 10 degrees, so the
    // turn follows the share of the width. 100 pixels would give 50 and are cut to 30. The equal
    // diagonal shows its axis by its sign: +5 if horizontal in the lower half, -5 if vertical in
    // the left half. A height of 999 halves to 499, so 499.5 already lies in the upper half.
    const Case cases[] = {
        {"right in the lower half: counter-clockwise", 1000, 1000, {400, 300}, {410, 300}, 5},
        {"left in the lower half", 1000, 1000, {400, 300}, {390, 300}, -5},
        {"right in the upper half: clockwise", 1000, 1000, {400, 700}, {410, 700}, -5},
        {"up in the right half: counter-clockwise", 1000, 1000, {700, 300}, {700, 310}, 5},
        {"up in the left half: clockwise", 1000, 1000, {300, 300}, {300, 310}, -5},
        {"100 pixels clamp to 30 degrees", 1000, 1000, {400, 300}, {500, 300}, 30},
        {"clamped the other way", 1000, 1000, {400, 700}, {500, 700}, -30},
        {"diagonal counts as vertical", 1000, 1000, {400, 300}, {410, 310}, -5},
        {"exactly half height counts as lower", 1000, 1000, {400, 500}, {410, 500}, 5},
        {"exactly half width counts as left", 1000, 1000, {500, 300}, {500, 310}, -5},
        {"half height drops the remainder", 1000, 999, {400, 499.5f}, {410, 499.5f}, -5},
        {"narrow screen turns further", 500, 1000, {100, 300}, {110, 300}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.width, c.height);
        EXPECT_FLOAT_EQ(Down(c.from.x, c.from.y), 0) << "touching down does not turn";
        EXPECT_FLOAT_EQ(Move(c.to.x, c.to.y), c.turn);
        EXPECT_FLOAT_EQ(touch->speed, c.turn);
        EXPECT_FLOAT_EQ(touch->euler.z, c.turn);
        EXPECT_FLOAT_EQ(Move(c.to.x, c.to.y), 0) << "a finger held still does not turn";
        // The lift comes 50 pixels further on, which would be a visible turn if the lifting frame
        // still counted as a drag.
        EXPECT_FLOAT_EQ(Up(c.to.x + 50, c.to.y), 0) << "lifting does not turn";
        EXPECT_FALSE(touch->isTouching);
    }
}

TEST_F(TouchControlTest, DragFollowsTheFingerFromFrameToFrame) {
    Build();
    Down(400, 300);
    EXPECT_FLOAT_EQ(Move(420, 300), 10);
    EXPECT_FLOAT_EQ(Move(430, 300), 5);
    // The left half reverses vertical moves: up gives a negative turn there, so down gives a
    // positive one. The total is 10 + 5 + 5 = 20.
    EXPECT_FLOAT_EQ(Move(430, 290), 5) << "down in the left half";
    EXPECT_FLOAT_EQ(ring->LocalRotation(), 20);
}

TEST_F(TouchControlTest, FreeSpinSlowsAndStops) {
    Build();
    Down(400, 300);
    ASSERT_FLOAT_EQ(Move(500, 300), 30);
    // The lifting frame adds no turn but keeps the speed of 30, which the following idle frames
    // use up.
    EXPECT_FLOAT_EQ(Up(500, 300), 0);
    // A thirtieth of the speed is lost per 1/60 s frame above 1°/frame, a sixth at or below.
    float expected = 30;
    bool sawSlowBranch = false;
    int frames = 0;
    while (expected != 0) {
        ASSERT_LT(++frames, 1000) << "the spin must stop";
        // The model slows first and compares the turn afterwards, because the component turns by
        // the already reduced speed. From 30, about 101 frames bring it to 1 or below, and about 7
        // more to the stop.
        expected -= expected * (std::abs(expected) > 1 ? 1.0f / 30.0f : 1.0f / 6.0f);
        if (std::abs(expected) <= 1 && std::abs(expected) >= 0.3f) sawSlowBranch = true;
        // Shrinking by a fraction would only creep towards zero; the cut below 0.3 is what ends
        // the spin.
        if (std::abs(expected) < 0.3f) expected = 0;
        const float turn = Idle();
        ASSERT_NEAR(touch->speed, expected, 1e-4f) << "frame " << frames;
        // Looser than the speed check, since the turn is the difference of two accumulated angles
        // of several hundred degrees and carries their rounding.
        ASSERT_NEAR(turn, expected, 1e-3f) << "frame " << frames;
    }
    EXPECT_TRUE(sawSlowBranch);
    EXPECT_EQ(touch->speed, 0);
    EXPECT_FLOAT_EQ(Idle(), 0);
    // The first step is exactly 30 x 29/30.
    Build();
    Down(400, 300);
    Move(500, 300);
    Up(500, 300);
    EXPECT_FLOAT_EQ(Idle(), 29);
}

TEST_F(TouchControlTest, NothingMovesWhileNotPlaying) {
    Build();
    touch->speed = 20;
    manager.isPlaying = false;
    EXPECT_FLOAT_EQ(Idle(), 0) << "no free spin";
    EXPECT_FLOAT_EQ(touch->speed, 20) << "the spin is frozen, not lost";
    EXPECT_FLOAT_EQ(Down(400, 300), 0);
    EXPECT_FALSE(touch->isTouching) << "pointer events are not seen";
    EXPECT_FLOAT_EQ(Move(410, 300), 0);

    // A finger that was down when play stopped is still down for the ring when play resumes.
    manager.isPlaying = true;
    Down(400, 300);
    manager.isPlaying = false;
    // This lift goes unseen, so the touch and its last position at x = 400 both survive the pause;
    // the later move to 410 therefore gives 5 degrees.
    Up(400, 300);
    EXPECT_TRUE(touch->isTouching);
    manager.isPlaying = true;
    EXPECT_FLOAT_EQ(Move(410, 300), 5);

    GameManager::gm = nullptr;
    EXPECT_FLOAT_EQ(Move(420, 300), 0) << "without a controller there is no play";
}

TEST_F(TouchControlTest, InitialSpinIsFifteenToTwentyEitherWay) {
    bool sawLeft = false, sawRight = false;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        Build(1000, 1000, seed);
        Random& random = scene->GetRandom();
        Random replay = random;  // the same state: tells which draws the spin made
        const std::uint64_t draws = random.Draws();
        touch->InitialSpin();
        // One draw picks the side and one the size. A change in their number or order would shift
        // each later result from the same generator.
        EXPECT_EQ(random.Draws(), draws + 2);
        // The conditional evaluates just one Range, so the replay also makes two draws, in the
        // same order as the spin.
        const float expected = replay.Value() > 0.5f ? replay.Range(15.0f, 20.0f) : replay.Range(-20.0f, -15.0f);
        EXPECT_EQ(touch->speed, expected) << "seed " << seed;
        EXPECT_GE(std::abs(touch->speed), 15.0f);
        EXPECT_LE(std::abs(touch->speed), 20.0f);
        (touch->speed > 0 ? sawLeft : sawRight) = true;
    }
    EXPECT_TRUE(sawLeft);
    EXPECT_TRUE(sawRight);
    // The spin then decays by the free rotation.
    Build();
    touch->InitialSpin();
    const float spin = touch->speed;
    EXPECT_NEAR(Idle(), spin * 29.0f / 30.0f, 1e-4f);
}

TEST(RotatorTest, TurnsAtItsSpeedWhateverTheFrameRate) {
    struct Case {
        bool left;
        float frameTime;
        int frames;
        float turn;
    };
    // The default speed is 35 degrees per second, negative unless rotateLeft is set. The first
    // three cases each add up to one second in different steps, the last to two seconds, hence 70.
    const Case cases[] = {{false, 1.0f / 60, 60, -35}, {false, 1.0f / 30, 30, -35}, {false, 0.1f, 10, -35},
                          {true, 1.0f / 60, 120, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.frameTime);
        Scene scene;
        GameObject& o = scene.CreateObject("spinner");
        o.SetLocalRotation(50);  // discarded at creation
        Rotator& r = o.AddComponent<Rotator>();
        r.rotateLeft = c.left;
        scene.AwakePending();
        EXPECT_FLOAT_EQ(o.Rotation(), 0);
        for (int i = 0; i < c.frames; ++i) scene.Frame(c.frameTime, InputState{});
        EXPECT_NEAR(o.Rotation(), c.turn, 1e-3f);
    }
}

TEST(RotatorTest, CreationClearsTheWorldRotationUnderATurnedParent) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.SetLocalRotation(20);
    GameObject& o = scene.CreateObject("spinner", &parent);
    o.SetLocalRotation(15);
    o.AddComponent<Rotator>();
    scene.AwakePending();
    // The world angle starts at 20 + 15 = 35. Clearing only the local angle would leave the
    // parent's 20, so the local one has to become -20.
    EXPECT_FLOAT_EQ(o.Rotation(), 0);
}

TEST(FixedRotationTest, KeepsItsScreenOrientationWhileTheParentTurns) {
    Scene scene;
    GameObject& ring = scene.CreateObject("ring");
    ring.AddComponent<Rotator>().rotationSpeed = 90;
    GameObject& child = scene.CreateObject("label", &ring);
    child.SetLocalPosition({0, 1, 0});
    child.SetLocalRotation(10);
    child.AddComponent<FixedRotation>();
    scene.AwakePending();
    for (int i = 0; i < 60; ++i) {
        scene.Frame(FRAME, InputState{});
        // Checked after every frame, because a correction one frame late would be off by the
        // ring's 1.5 degrees per frame. After the first frame the child's local angle must be 8.5
        // to keep 10 in the world.
        ASSERT_NEAR(child.Rotation(), 10, 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(ring.Rotation(), 90, 1e-3f);
    // It still rides with the parent: a quarter turn carries it from above the centre to its left.
    EXPECT_NEAR(child.Position().x, -1, 1e-4f);
    EXPECT_NEAR(child.Position().y, 0, 1e-4f);
}

}  // namespace
}  // namespace cr
