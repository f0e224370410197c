#pragma once
// Turns SDL's input events into the game's InputState. SDL's renderer has already brought mouse and
// finger positions into the logical screen (through the letterbox), top-left origin; the game wants
// bottom-left, so y is flipped here.

#include <SDL.h>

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
    // Forgets a held pointer (the game went to the background, and a release there never arrives).
    void Release(InputState& state);

private:
    void Press(Vec2 at, InputState& state);
    void Lift(Vec2 at, InputState& state);
    Vec2 FromPixel(int x, int y) const;
    // Fingers come as fractions of the logical screen.
    Vec2 FromFraction(float x, float y) const;

    int width_ = 1, height_ = 1;
    // The finger that went down while no other was held; all others are ignored until it lifts.
    bool fingerHeld_ = false;
    SDL_FingerID finger_ = 0;
    bool mouseHeld_ = false;
};

}  // namespace cr::sdl
