#pragma once
// What the player did this frame: the primary pointer (left mouse button or first finger) and a few keys.
// Pointer positions are screen pixels from the bottom-left corner, x right, y up.
//
// CameBack is no key of a keyboard: the backend presses it on the first frame after the game was in the
// background (focus lost, minimised, a hidden tab), so the game hears of the absence as it hears any
// other input, and a recording replays it.

#include <bitset>
#include <cstdint>

#include "platform/math.h"

namespace cr {

enum class Key : std::uint8_t { Back, R, Plus, KeypadPlus, Minus, KeypadMinus, B, G, CameBack, Count };

struct InputState {
    bool pointerDown = false;  // went down this frame
    bool pointerHeld = false;  // is down now
    bool pointerUp = false;    // went up this frame
    Vec2 pointer;              // last known position
    std::bitset<static_cast<std::size_t>(Key::Count)> keysDown;  // pressed down this frame
    bool quit = false;         // the window was closed

    void PressKey(Key k) { keysDown.set(static_cast<std::size_t>(k)); }
    bool KeyDown(Key k) const { return keysDown.test(static_cast<std::size_t>(k)); }
    // Clears the edges of a frame but keeps what is held and where the pointer is.
    void NextFrame() {
        pointerDown = pointerUp = false;
        keysDown.reset();
    }
};

// The input of the current frame as the game reads it.
class Input {
public:
    bool PointerDown() const { return state_.pointerDown; }
    bool PointerHeld() const { return state_.pointerHeld; }
    bool PointerUp() const { return state_.pointerUp; }
    Vec2 PointerPosition() const { return state_.pointer; }
    bool KeyDown(Key k) const { return state_.KeyDown(k); }
    const InputState& State() const { return state_; }
    void Set(const InputState& s) { state_ = s; }

private:
    InputState state_;
};

}  // namespace cr
