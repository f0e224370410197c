#pragma once
// Turns SDL's input events into the game's InputState. SDL's renderer has already brought mouse and
// finger positions into the logical screen (through the letterbox), top-left origin; the game wants
// bottom-left, so y is flipped here.
//
// Fingers: the first finger down on the game's screen is the pointer, and no other finger moves or
// lifts it. A finger beyond the screen's edge (in a letterbox bar or out of the window) is no pointer:
// SDL's renderer puts such a finger exactly on the edge, so a finger on the edge is taken as gone. One
// that lands there is ignored, and the pointer finger sliding there lifts the pointer where it left.
//
// Keyboard: the arrows (and A, D for left and right), Tab and Shift+Tab, Enter and Space; Left and Right
// are held until their key comes up. Game controllers (SDL's game controller API, any number of them):
// A confirms, B, Back and Start are the back key, the cross moves like the arrows, and the left stick
// (past its dead zone) and the shoulder buttons turn the ring. The backend opens the controllers; this
// only reads their events.

#include <SDL.h>

#include <map>

#include "platform/input.h"

namespace cr::sdl {

class InputTranslator {
public:
    void SetLogicalSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Applies one event; returns true when it was an input event the game sees.
    bool Apply(const SDL_Event& event, InputState& state);
    // Forgets a held pointer, held keys and the pads' sticks and buttons (the game went to the
    // background, and a release there never arrives).
    void Release(InputState& state);

private:
    void Press(Vec2 at, InputState& state);
    void Lift(Vec2 at, InputState& state);
    Vec2 FromPixel(int x, int y) const;
    // Fingers come as fractions of the logical screen.
    Vec2 FromFraction(float x, float y) const;
    static bool OnOrBeyondEdge(const SDL_TouchFingerEvent& f);
    // Where a finger beyond the edge left the screen: its place brought onto the edge (`last`, the
    // pointer's place, when it has none).
    Vec2 EdgePoint(const SDL_TouchFingerEvent& f, Vec2 last) const;

    int width_ = 1, height_ = 1;
    // The finger that went down while no other was held; all others are ignored until it lifts.
    bool fingerHeld_ = false;
    SDL_FingerID finger_ = 0;
    bool mouseHeld_ = false;

    // What of the keyboard and the pads is held, brought into state.keysHeld and state.turn.
    struct Pad {
        float stick = 0;
        bool leftShoulder = false, rightShoulder = false, left = false, right = false;
    };
    void Held(InputState& state) const;
    bool keyLeft_ = false, keyRight_ = false;
    std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace cr::sdl
