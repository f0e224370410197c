#include "platform/sdl/input_translator.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace cr::sdl {
namespace {

std::optional<Key> KeyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_r: return Key::R;
        case SDLK_PLUS:
        case SDLK_EQUALS: return Key::Plus;  // '+' shares the '=' key on most layouts
        case SDLK_KP_PLUS: return Key::KeypadPlus;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_KP_MINUS: return Key::KeypadMinus;
        case SDLK_b: return Key::B;
        case SDLK_g: return Key::G;
        default: return std::nullopt;
    }
}

}  // namespace

bool InputTranslator::Apply(const SDL_Event& e, InputState& state) {
    switch (e.type) {
        // Touches also arrive as synthetic mouse events; those are skipped so a tap counts once.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            mouseHeld_ = true;
            Press(FromPixel(e.button.x, e.button.y), state);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_)
                return false;
            mouseHeld_ = false;
            Lift(FromPixel(e.button.x, e.button.y), state);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerHeld_) return false;
            state.pointer = FromPixel(e.motion.x, e.motion.y);
            return true;
        case SDL_FINGERDOWN:
            if (fingerHeld_ || mouseHeld_ || OnOrBeyondEdge(e.tfinger)) return false;
            fingerHeld_ = true;
            finger_ = e.tfinger.fingerId;
            Press(FromFraction(e.tfinger.x, e.tfinger.y), state);
            return true;
        case SDL_FINGERMOTION:
            if (!fingerHeld_ || e.tfinger.fingerId != finger_) return false;
            if (OnOrBeyondEdge(e.tfinger)) {
                // Its release may never come to this window; later news of this finger is ignored.
                fingerHeld_ = false;
                Lift(EdgePoint(e.tfinger, state.pointer), state);
                return true;
            }
            state.pointer = FromFraction(e.tfinger.x, e.tfinger.y);
            return true;
        case SDL_FINGERUP:
            if (!fingerHeld_ || e.tfinger.fingerId != finger_) return false;
            fingerHeld_ = false;
            Lift(FromFraction(e.tfinger.x, e.tfinger.y), state);
            return true;
        case SDL_KEYDOWN:
            if (e.key.repeat) return false;
            if (auto k = KeyFor(e.key.keysym.sym)) {
                state.PressKey(*k);
                return true;
            }
            return false;
        default: return false;
    }
}

void InputTranslator::Release(InputState& state) {
    if (!fingerHeld_ && !mouseHeld_) return;
    fingerHeld_ = mouseHeld_ = false;
    state.pointerHeld = false;
    state.pointerUp = true;
}

void InputTranslator::Press(Vec2 at, InputState& state) {
    state.pointer = at;
    state.pointerDown = true;
    state.pointerHeld = true;
}

void InputTranslator::Lift(Vec2 at, InputState& state) {
    state.pointer = at;
    state.pointerUp = true;
    state.pointerHeld = false;
}

// A mouse names a whole pixel; its centre is where it points, so the middle of the screen maps to the middle.
Vec2 InputTranslator::FromPixel(int x, int y) const {
    return {static_cast<float>(x) + 0.5f, static_cast<float>(height_ - y) - 0.5f};
}

bool InputTranslator::OnOrBeyondEdge(const SDL_TouchFingerEvent& f) {
    return !(f.x > 0.0f && f.x < 1.0f && f.y > 0.0f && f.y < 1.0f);
}

Vec2 InputTranslator::EdgePoint(const SDL_TouchFingerEvent& f, Vec2 last) const {
    if (std::isnan(f.x) || std::isnan(f.y)) return last;
    return FromFraction(std::clamp(f.x, 0.0f, 1.0f), std::clamp(f.y, 0.0f, 1.0f));
}

Vec2 InputTranslator::FromFraction(float x, float y) const {
    return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
}

}  // namespace cr::sdl
