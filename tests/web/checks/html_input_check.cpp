// The page's input as the game reads it: positions in game pixels, one press or release per frame, the first
// finger alone, keys once.
#include "platform/web/html_input.h"

#include <array>

#include <gtest/gtest.h>

namespace {

using cr::InputState;
using cr::Key;
using cr::web::HtmlInput;

// A canvas of 1000 x 2000 pixels shown as 400 x 800 CSS pixels, 10 pixels from the viewport's left and 20 from
// its top.
HtmlInput Canvas() {
    HtmlInput in;
    in.SetCanvas(1000, 2000, 10, 20, 400, 800);
    return in;
}

TEST(HtmlInput, PositionsAreGamePixelsFromTheBottomLeft) {
    HtmlInput in = Canvas();
    InputState s;
    in.TouchStarted(7, 10, 20);  // the canvas's top-left CSS pixel
    in.TakeFrame(s);
    EXPECT_FLOAT_EQ(s.pointer.x, 1.25f);
    EXPECT_FLOAT_EQ(s.pointer.y, 2000 - 1.25f);
    in.TouchMoved(7, 10 + 199.5, 20 + 399.5);  // the middle of the canvas
    in.TakeFrame(s);
    EXPECT_FLOAT_EQ(s.pointer.x, 500);
    EXPECT_FLOAT_EQ(s.pointer.y, 1000);
}

TEST(HtmlInput, ATapBetweenTwoFramesIsAPressThenARelease) {
    HtmlInput in = Canvas();
    InputState s;
    in.TouchStarted(1, 100, 100);
    in.TouchEnded(1, 100, 100);
    in.TakeFrame(s);
    EXPECT_TRUE(s.pointerDown);
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_FALSE(s.pointerUp) << "the release waits for the next frame";
    in.TakeFrame(s);
    EXPECT_FALSE(s.pointerDown);
    EXPECT_TRUE(s.pointerUp);
    EXPECT_FALSE(s.pointerHeld);
    in.TakeFrame(s);
    EXPECT_FALSE(s.pointerDown || s.pointerUp || s.pointerHeld);
}

TEST(HtmlInput, MovesBeforeAReleaseArriveWithIt) {
    HtmlInput in = Canvas();
    InputState s;
    in.PointerPressed(50, 60);
    in.TakeFrame(s);
    in.PointerMoved(60, 60);
    in.PointerMoved(70, 60);
    in.PointerLifted(80, 60);
    in.PointerPressed(90, 60);  // a second click before the frame: waits a frame more
    in.TakeFrame(s);
    EXPECT_TRUE(s.pointerUp);
    EXPECT_FALSE(s.pointerDown);
    EXPECT_FLOAT_EQ(s.pointer.x, (80 - 10 + 0.5f) * 2.5f);
    in.TakeFrame(s);
    EXPECT_TRUE(s.pointerDown);
    EXPECT_FLOAT_EQ(s.pointer.x, (90 - 10 + 0.5f) * 2.5f);
}

TEST(HtmlInput, OnlyTheFirstFingerCounts) {
    HtmlInput in = Canvas();
    InputState s;
    EXPECT_TRUE(in.TouchStarted(1, 100, 100));
    EXPECT_FALSE(in.TouchStarted(2, 300, 300));
    EXPECT_FALSE(in.TouchMoved(2, 310, 300));
    EXPECT_FALSE(in.TouchEnded(2, 310, 300));
    in.PointerPressed(200, 200);  // the mouse a touch screen makes up
    in.TakeFrame(s);
    EXPECT_FLOAT_EQ(s.pointer.x, (100 - 10 + 0.5f) * 2.5f);
    in.TakeFrame(s);
    EXPECT_FALSE(s.pointerUp) << "the second finger's lift is not the first's";
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_TRUE(in.TouchEnded(1, 100, 100));
    in.TakeFrame(s);
    EXPECT_TRUE(s.pointerUp);
    // Now another finger may take over.
    EXPECT_TRUE(in.TouchStarted(2, 120, 100));
}

TEST(HtmlInput, AHeldPointerIsReleasedWhenThePageGoesAway) {
    HtmlInput in = Canvas();
    InputState s;
    in.TouchStarted(1, 100, 100);
    in.TakeFrame(s);
    in.Release();
    EXPECT_FALSE(in.FingerHeld());
    in.TakeFrame(s);
    EXPECT_TRUE(s.pointerUp);
    EXPECT_FALSE(s.pointerHeld);
    in.Release();  // nothing held: nothing to release
    in.TakeFrame(s);
    EXPECT_FALSE(s.pointerUp);
}

TEST(HtmlInput, KeysComeOnceAndOnlyTheGamesOwn) {
    EXPECT_EQ(HtmlInput::KeyFor("Escape", "Escape"), Key::Back);
    EXPECT_EQ(HtmlInput::KeyFor("R", "KeyR"), Key::R);
    EXPECT_EQ(HtmlInput::KeyFor("=", "Equal"), Key::Plus);
    EXPECT_EQ(HtmlInput::KeyFor("+", "NumpadAdd"), Key::KeypadPlus);
    EXPECT_EQ(HtmlInput::KeyFor("-", "NumpadSubtract"), Key::KeypadMinus);
    EXPECT_EQ(HtmlInput::KeyFor("-", "Minus"), Key::Minus);
    EXPECT_EQ(HtmlInput::KeyFor("F5", "F5"), std::nullopt);
    EXPECT_EQ(HtmlInput::KeyFor("Shift", "ShiftLeft"), std::nullopt);
    // Playing without a pointer: turning, moving the focus, pressing.
    EXPECT_EQ(HtmlInput::KeyFor("ArrowLeft", "ArrowLeft"), Key::Left);
    EXPECT_EQ(HtmlInput::KeyFor("a", "KeyA"), Key::Left);
    EXPECT_EQ(HtmlInput::KeyFor("ArrowRight", "ArrowRight"), Key::Right);
    EXPECT_EQ(HtmlInput::KeyFor("D", "KeyD"), Key::Right);
    EXPECT_EQ(HtmlInput::KeyFor("ArrowUp", "ArrowUp"), Key::Up);
    EXPECT_EQ(HtmlInput::KeyFor("ArrowDown", "ArrowDown"), Key::Down);
    EXPECT_EQ(HtmlInput::KeyFor("Tab", "Tab"), Key::Tab);
    EXPECT_EQ(HtmlInput::KeyFor("Enter", "Enter"), Key::Confirm);
    EXPECT_EQ(HtmlInput::KeyFor(" ", "Space"), Key::Confirm);

    HtmlInput in = Canvas();
    InputState s;
    in.KeyPressed(Key::Back);
    in.TakeFrame(s);
    EXPECT_TRUE(s.KeyDown(Key::Back));
    in.TakeFrame(s);
    EXPECT_FALSE(s.KeyDown(Key::Back));
}

TEST(HtmlInput, ArrowKeysAreHeldUntilTheyComeUp) {
    HtmlInput in = Canvas();
    InputState s;
    in.KeyChanged(Key::Right, true);
    in.KeyPressed(Key::Right);
    in.TakeFrame(s);
    EXPECT_TRUE(s.KeyDown(Key::Right));
    EXPECT_TRUE(s.KeyHeld(Key::Right));
    in.TakeFrame(s);
    EXPECT_FALSE(s.KeyDown(Key::Right)) << "a press lasts one frame";
    EXPECT_TRUE(s.KeyHeld(Key::Right)) << "holding lasts until the key comes up";
    in.KeyChanged(Key::Right, false);
    in.TakeFrame(s);
    EXPECT_FALSE(s.KeyHeld(Key::Right));
    // Going to the background lets go of a key whose release the page never hears.
    in.KeyChanged(Key::Left, true);
    in.Release();
    in.TakeFrame(s);
    EXPECT_FALSE(s.KeyHeld(Key::Left));
}

TEST(HtmlInput, GamepadPressesTurnsAndComesAndGoes) {
    HtmlInput in = Canvas();
    InputState s;
    std::array<HtmlInput::PadSample, HtmlInput::MAX_PADS> pads{};
    pads[1].connected = true;
    pads[1].a = true;
    pads[1].stickX = 0.2f;  // inside the dead zone
    in.PadsSampled(pads);
    in.TakeFrame(s);
    EXPECT_TRUE(s.KeyDown(Key::Confirm));
    EXPECT_EQ(s.turn, 0.0f);
    // A held button presses once; the stick past the dead zone turns, the shoulder adds to it.
    pads[1].stickX = 1.0f;
    pads[1].b = true;
    in.PadsSampled(pads);
    in.TakeFrame(s);
    EXPECT_FALSE(s.KeyDown(Key::Confirm));
    EXPECT_TRUE(s.KeyDown(Key::Back));
    EXPECT_EQ(s.turn, 1.0f);
    pads[1].stickX = -0.625f;  // halfway between the dead zone and the end
    in.PadsSampled(pads);
    in.TakeFrame(s);
    EXPECT_FLOAT_EQ(s.turn, -0.5f);
    pads[1].stickX = 0;
    pads[1].leftShoulder = true;
    pads[1].right = true;
    in.PadsSampled(pads);
    in.TakeFrame(s);
    EXPECT_EQ(s.turn, -1.0f);
    EXPECT_TRUE(s.KeyDown(Key::Right));
    EXPECT_TRUE(s.KeyHeld(Key::Right));
    // Unplugged: everything it held is let go.
    in.PadsSampled({});
    in.TakeFrame(s);
    EXPECT_EQ(s.turn, 0.0f);
    EXPECT_FALSE(s.KeyHeld(Key::Right));
    EXPECT_FALSE(s.keysDown.any());
}

}  // namespace
