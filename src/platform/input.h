#pragma once
// What the player did this frame: the primary pointer (left mouse button or first finger) and a few keys.
// Pointer positions are screen pixels from the bottom-left corner, x right, y up.
//
// CameBack is no key of a keyboard: the backend presses it on the first frame after the game was in the
// background (focus lost, minimised, a hidden tab), so the game hears of the absence as it hears any
// other input, and a recording replays it.
//
// Keyboard and gamepad: Left and Right (the arrow keys, A and D, the pad's cross) are held as well as
// pressed, as they turn the ring while held; the pad's left stick and shoulder buttons arrive as one
// turn value. In menus the arrows and Tab move the focus between buttons and Confirm (Enter, Space, the
// pad's A) presses the focused one. Each backend maps its own devices onto these.

#include <bitset>
#include <cstdint>

#include "platform/math.h"

namespace cr {

// New keys go at the end, before Count: recordings name keys, and old ones keep their meaning.
enum class Key : std::uint8_t {
    Back, R, Plus, KeypadPlus, Minus, KeypadMinus, B, G, CameBack,
    Left, Right, Up, Down, Tab, BackTab, Confirm,
    Count
};

struct InputState {
    bool pointerDown = false;  // went down this frame
    bool pointerHeld = false;  // is down now
    bool pointerUp = false;    // went up this frame
    Vec2 pointer;              // last known position
    std::bitset<static_cast<std::size_t>(Key::Count)> keysDown;  // pressed down this frame
    std::bitset<static_cast<std::size_t>(Key::Count)> keysHeld;  // down now (Left and Right only)
    // The pad's turn: -1 (full left) .. +1 (full right), the stick already past its dead zone.
    float turn = 0;
    bool quit = false;         // the window was closed

    void PressKey(Key k) { keysDown.set(static_cast<std::size_t>(k)); }
    bool KeyDown(Key k) const { return keysDown.test(static_cast<std::size_t>(k)); }
    void HoldKey(Key k, bool held) { keysHeld.set(static_cast<std::size_t>(k), held); }
    bool KeyHeld(Key k) const { return keysHeld.test(static_cast<std::size_t>(k)); }
    // Whether anything of the keyboard or pad is in this frame (a recording lists such frames).
    bool AnyKeyOrPad() const { return keysDown.any() || keysHeld.any() || turn != 0; }
    // Clears the edges of a frame but keeps what is held and where the pointer is.
    void NextFrame() {
        pointerDown = pointerUp = false;
        keysDown.reset();
    }
};

// A pad's stick travel that turns nothing, as a fraction of its full travel: a resting stick seldom
// reads exactly zero.
inline constexpr float STICK_DEAD_ZONE = 0.25f;
// A stick position (-1..1) as a turn: 0 inside the dead zone, then rising evenly to ±1 at full travel.
inline float StickTurn(float v) {
    const float a = v < 0 ? -v : v;
    if (!(a > STICK_DEAD_ZONE)) return 0;  // a NaN from a confused driver turns nothing either
    const float t = (a - STICK_DEAD_ZONE) / (1 - STICK_DEAD_ZONE);
    return v < 0 ? -(t < 1 ? t : 1) : (t < 1 ? t : 1);
}

// The input of the current frame as the game reads it.
class Input {
public:
    bool PointerDown() const { return state_.pointerDown; }
    bool PointerHeld() const { return state_.pointerHeld; }
    bool PointerUp() const { return state_.pointerUp; }
    Vec2 PointerPosition() const { return state_.pointer; }
    bool KeyDown(Key k) const { return state_.KeyDown(k); }
    bool KeyHeld(Key k) const { return state_.KeyHeld(k); }
    float Turn() const { return state_.turn; }
    const InputState& State() const { return state_; }
    void Set(const InputState& s) { state_ = s; }

private:
    InputState state_;
};

}  // namespace cr
