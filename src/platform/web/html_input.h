#pragma once
// Turns the page's input events into the game's InputState: the first finger down (or the left mouse
// button) is the primary pointer, and every other finger is ignored until it lifts; Escape and the few
// debug keys become Keys. Events arrive between frames and wait for the next frame, as SDL's queue does for
// the window backend, with one difference: a frame gets at most one press or release of the pointer. A
// quick tap often lands between two frames of a slow phone, and the game reads a press and a release in the
// same frame as a finger that stays down; so the release waits for the next frame, as it would have under
// a real finger.
//
// Keys: the arrows (and A, D), Tab and Shift+Tab, Enter and Space besides Escape; Left and Right are held
// until their key comes up. Gamepads (the browser's Gamepad API, standard layout) are read once a frame:
// A confirms, B, Back and Start are the back key, the cross moves like the arrows, the left stick (past
// its dead zone) and the shoulders turn the ring. Pads come and go between any two frames.
//
// Positions come in CSS pixels from the canvas's top-left corner; the game wants canvas pixels from the
// bottom-left corner, so they are scaled and y is flipped here.

#include <array>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/input.h"

namespace cr::web {

class HtmlInput {
public:
    // Registers the page's event handlers on the canvas (`selector`) and the window. Once per page.
    void Attach(const char* selector);
    void Detach();

    // The canvas: its size in pixels, and where its box lies in the viewport (CSS pixels).
    void SetCanvas(int pixelWidth, int pixelHeight, double left, double top, double cssWidth, double cssHeight);

    // Gives this frame's input: the keys pressed since the last frame, and the pointer's events up to its
    // second press or release, which is left for the next frame.
    void TakeFrame(InputState& out);
    // Forgets a held pointer (the tab went to the background, and a release there never arrives).
    void Release();

    // ---- what the event handlers call (also the seams tests drive); positions are CSS pixels of the browser's viewport (clientX/Y)
    void PointerPressed(double clientX, double clientY);
    void PointerMoved(double clientX, double clientY);
    void PointerLifted(double clientX, double clientY);
    bool TouchStarted(long id, double clientX, double clientY);  // false: not the primary finger
    bool TouchMoved(long id, double clientX, double clientY);
    bool TouchEnded(long id, double clientX, double clientY);
    // The key of a DOM keyboard event (`key`, `code`), or nothing when the game has no use for it.
    static std::optional<Key> KeyFor(std::string_view key, std::string_view code);
    void KeyPressed(Key k) { state_.PressKey(k); }
    // A key came down or up (a press of Left or Right is held until it comes up).
    void KeyChanged(Key k, bool down);

    // One pad's buttons and stick as the Gamepad API's standard layout gives them this frame.
    struct PadSample {
        bool connected = false;
        bool a = false, b = false, back = false, start = false;
        bool leftShoulder = false, rightShoulder = false;
        bool up = false, down = false, left = false, right = false;
        float stickX = 0;  // -1 .. 1
    };
    static constexpr std::size_t MAX_PADS = 4;
    // This frame's look at every pad slot (what the browser's gamepads read, or a test's): presses are
    // the buttons that were up in the last look.
    void PadsSampled(const std::array<PadSample, MAX_PADS>& pads);

    bool FingerHeld() const { return fingerHeld_; }
    bool MouseHeld() const { return mouseHeld_; }

private:
    enum class Edge { Press, Move, Lift };
    struct Event {
        Edge edge;
        Vec2 at;  // game pixels
    };
    Vec2 ToGame(double clientX, double clientY) const;
    void Push(Event e);
    void Held();
    // Reads the browser's gamepads into PadsSampled.
    void SamplePads();

    InputState state_;
    std::deque<Event> waiting_;  // pointer events the frames have not taken yet, in order
    Vec2 lastAt_;                // where the latest event put the pointer
    int pixelWidth_ = 1, pixelHeight_ = 1;
    double left_ = 0, top_ = 0, cssWidth_ = 1, cssHeight_ = 1;
    // Whether a finger or the button is down as the events have told so far (ahead of the frames).
    bool fingerHeld_ = false;
    long finger_ = 0;
    bool mouseHeld_ = false;
    bool attached_ = false;
    bool keyLeft_ = false, keyRight_ = false;
    std::array<PadSample, MAX_PADS> pads_{};  // the last look at the pads
};

}  // namespace cr::web
