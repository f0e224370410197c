/*
 * Feeds SDL events one at a time into an InputState. Mouse and finger events share one pointer:
 * mouseHeld_ and fingerHeld_ record who pressed it, so that a release counts only after its own
 * press. Keys and pads first update what this class remembers as held, then Held works out the
 * held directions and the turn afresh from all of it, and only a new press goes on to PressKey.
 * Release drops all that is remembered and lifts the pointer if it was down.
 */
#include "platform/sdl/input_translator.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace cr::sdl {
namespace {

// Goes by keycode, so letters follow the keyboard layout. Modifiers are not seen here, which is
// why Shift+Tab is sorted out by the caller.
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
        case SDLK_LEFT:
        case SDLK_a: return Key::Left;
        case SDLK_RIGHT:
        case SDLK_d: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_TAB: return Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE: return Key::Confirm;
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
            // Without a remembered press there is nothing to lift: after Release has already sent
            // the pointer up, a late button-up would otherwise lift it twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_)
                return false;
            mouseHeld_ = false;
            Lift(FromPixel(e.button.x, e.button.y), state);
            return true;
        case SDL_MOUSEMOTION:
            // The pointer follows the mouse with no button down too, but not while a finger has
            // it.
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
        case SDL_KEYUP: {
            auto k = KeyFor(e.key.keysym.sym);
            if (!k) return false;
            const bool down = e.type == SDL_KEYDOWN;
            // Held state is brought up to date on both down and up, before the return below that
            // ends key-ups and repeats.
            if (*k == Key::Left) keyLeft_ = down;
            if (*k == Key::Right) keyRight_ = down;
            Held(state);
            // Auto-repeat and key-up count as seen but press nothing, so holding a key gives one
            // PressKey however long it lasts.
            if (!down || e.key.repeat) return true;
            if (*k == Key::Tab && (e.key.keysym.mod & KMOD_SHIFT)) k = Key::BackTab;
            state.PressKey(*k);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // The first event from a pad creates its entry with everything at rest, so pads need
            // no announcing, and one cleared by Release comes back by itself.
            Pad& pad = pads_[e.cbutton.which];
            std::optional<Key> press;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: press = Key::Confirm; break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK:
                case SDL_CONTROLLER_BUTTON_START: press = Key::Back; break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: press = Key::Up; break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: press = Key::Down; break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    press = Key::Left;
                    pad.left = down;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    press = Key::Right;
                    pad.right = down;
                    break;
                // Shoulders set no press: they act only through the turn that Held adds up.
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: pad.leftShoulder = down; break;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: pad.rightShoulder = down; break;
                default: return false;
            }
            Held(state);
            if (down && press) state.PressKey(*press);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return false;
            // SDL's axis runs from -32768 to 32767, so full left divides to slightly below -1 and
            // is brought back to -1 before StickTurn sees it.
            pads_[e.caxis.which].stick = StickTurn(std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f));
            Held(state);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A pad pulled out while held lets go of everything it held.
            pads_.erase(e.cdevice.which);
            Held(state);
            return true;
        default: return false;
    }
}

// Rebuilds the result from every source instead of adjusting it, so letting go of Left on one pad
// leaves it held while the keyboard or another pad still holds it. Turns add up before the clamp:
// a stick at 0.5 with the right shoulder makes 1.5, cut to 1, and both shoulders on one pad cancel
// out.
void InputTranslator::Held(InputState& state) const {
    bool left = keyLeft_, right = keyRight_;
    float turn = 0;
    for (const auto& [id, pad] : pads_) {
        left = left || pad.left;
        right = right || pad.right;
        turn += pad.stick + (pad.rightShoulder ? 1.0f : 0.0f) - (pad.leftShoulder ? 1.0f : 0.0f);
    }
    state.HoldKey(Key::Left, left);
    state.HoldKey(Key::Right, right);
    state.turn = std::clamp(turn, -1.0f, 1.0f);
}

// Held runs after the clearing so that the state sees the keys and the turn let go. The pointer is
// lifted where it last was, since no event gives a new place, and only if something held it, so
// the game gets no release without a press.
void InputTranslator::Release(InputState& state) {
    keyLeft_ = keyRight_ = false;
    pads_.clear();
    Held(state);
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
    // Flips y around the pixel's centre: at a height of 720, row 0 becomes 719.5 and row 719
    // becomes 0.5.
    return {static_cast<float>(x) + 0.5f, static_cast<float>(height_ - y) - 0.5f};
}

bool InputTranslator::OnOrBeyondEdge(const SDL_TouchFingerEvent& f) {
    // Written as a negated "inside" test because comparisons with NaN are false: a finger without
    // a real position counts as gone too.
    return !(f.x > 0.0f && f.x < 1.0f && f.y > 0.0f && f.y < 1.0f);
}

Vec2 InputTranslator::EdgePoint(const SDL_TouchFingerEvent& f, Vec2 last) const {
    // Clamping would let NaN through into the pointer, so the last known place stands in.
    if (std::isnan(f.x) || std::isnan(f.y)) return last;
    return FromFraction(std::clamp(f.x, 0.0f, 1.0f), std::clamp(f.y, 0.0f, 1.0f));
}

Vec2 InputTranslator::FromFraction(float x, float y) const {
    // Fractions are continuous, so no half pixel is added as for the mouse: y 0 gives the full
    // height and y 1 gives 0.
    return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
}

}  // namespace cr::sdl
