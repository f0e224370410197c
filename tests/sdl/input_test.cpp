// Input through the real window backend: events pushed into SDL's queue come out of Frame as the
// game's InputState, with positions in logical pixels from the bottom-left corner.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "sdl/sdl_fixture.h"

namespace cr::sdl::test {
namespace {

class InputTest : public OffScreenTest {
protected:
    // Runs one frame over the events pushed so far. The InputState is new on each call, so
    // whatever lasts from one step to the next, such as a held button or the pointer's place, must
    // come from the backend. Frame returning false would mean the run has ended, which fails the
    // test.
    InputState Step() {
        InputState in;
        float dt = 0;
        EXPECT_TRUE(backend->Frame(in, dt));
        return in;
    }
    // Builds a left-button or motion event at a window pixel, counted from the top-left. SDL_Event
    // is a union, so only the member that belongs to the type may be filled: motion for moves,
    // button for presses and releases.
    SDL_Event Mouse(Uint32 type, int x, int y) const {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = backend->WindowId();
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = backend->WindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y running down, so x
    // = 0.25 in a window 540 wide is pixel 135.
    SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) const {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = backend->WindowId();
        return e;
    }
};

struct WindowCase {
    const char* name;
    int width, height;  // the window; the game's logical screen stays 540 x 960
};

// GoogleTest finds this by its name and argument type, and prints the case's name instead of its
// raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class DragTest : public InputTest, public ::testing::WithParamInterface<WindowCase> {};

// Down, move, up: each on its own frame, each at the logical pixel the window pixel shows.
TEST_P(DragTest, ReachesTheGameThroughTheLetterbox) {
    const WindowCase wc = GetParam();
    Open();
    SDL_SetWindowSize(backend->Window(), wc.width, wc.height);
    Step();  // lets the resize settle

    // Where SDL puts the 540 x 960 screen inside the window: as large as fits, centred.
    const float scale = std::min(wc.width / 540.0f, wc.height / 960.0f);
    // For 1200 x 1920 the scale is min(2.22, 2) = 2, the screen is 1080 wide and offX is (1200 -
    // 1080) / 2 = 60. For 540 x 480 it is 0.5 with offX 135, and for 540 x 1200 it is 1 with offY
    // 120.
    const float offX = (wc.width - 540 * scale) / 2, offY = (wc.height - 960 * scale) / 2;
    auto window = [&](int lx, int ly) {
        return SDL_Point{static_cast<int>(offX + lx * scale), static_cast<int>(offY + ly * scale)};
    };
    // The game's point for logical pixel (lx, ly), counted from the top: its centre, from the bottom.
    auto game = [](int lx, int ly) { return Vec2{lx + 0.5f, 960 - ly - 0.5f}; };

    // Three separate places, so a position left over from an earlier event can't pass for the new
    // one.
    const SDL_Point a = window(100, 200), b = window(300, 500), c = window(420, 900);
    Push(Mouse(SDL_MOUSEBUTTONDOWN, a.x, a.y));
    InputState in = Step();
    EXPECT_TRUE(in.pointerDown);
    EXPECT_TRUE(in.pointerHeld);
    EXPECT_FALSE(in.pointerUp);
    // One logical pixel of slack: at half scale a window pixel covers two logical ones, so the
    // exact point can't be recovered.
    EXPECT_NEAR(in.pointer.x, game(100, 200).x, 1.0f);
    EXPECT_NEAR(in.pointer.y, game(100, 200).y, 1.0f);

    Push(Mouse(SDL_MOUSEMOTION, b.x, b.y));
    in = Step();
    EXPECT_FALSE(in.pointerDown);
    EXPECT_TRUE(in.pointerHeld);
    EXPECT_NEAR(in.pointer.x, game(300, 500).x, 1.0f);
    EXPECT_NEAR(in.pointer.y, game(300, 500).y, 1.0f);

    // No motion to c comes first, so the release itself has to carry the pointer there.
    Push(Mouse(SDL_MOUSEBUTTONUP, c.x, c.y));
    in = Step();
    EXPECT_TRUE(in.pointerUp);
    EXPECT_FALSE(in.pointerHeld);
    EXPECT_NEAR(in.pointer.x, game(420, 900).x, 1.0f);
    EXPECT_NEAR(in.pointer.y, game(420, 900).y, 1.0f);

    in = Step();
    EXPECT_FALSE(in.pointerDown || in.pointerUp || in.pointerHeld);
    EXPECT_NEAR(in.pointer.y, game(420, 900).y, 1.0f) << "the pointer keeps its last place";
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there, so new case names must keep to that.
INSTANTIATE_TEST_SUITE_P(Windows, DragTest,
                         ::testing::Values(WindowCase{"same_size", 540, 960},
                                           WindowCase{"twice_with_side_bars", 1200, 1920},
                                           WindowCase{"half_with_side_bars", 540, 480},
                                           WindowCase{"bars_above_and_below", 540, 1200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, TapWithinOneFrameIsBothDownAndUp) {
    Open();
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Push(Mouse(SDL_MOUSEBUTTONUP, 10, 10));
    // Both events are handled in one frame: the press and the release are each reported, while
    // held tells how things stand at the end of the frame.
    const InputState in = Step();
    EXPECT_TRUE(in.pointerDown);
    EXPECT_TRUE(in.pointerUp);
    EXPECT_FALSE(in.pointerHeld);
}

TEST_F(InputTest, OtherMouseButtonsAreNotThePointer) {
    Open();
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    right.button.button = SDL_BUTTON_RIGHT;
    Push(right);
    const InputState in = Step();
    EXPECT_FALSE(in.pointerDown || in.pointerHeld);
}

// The first finger is the pointer; a second one changes nothing, and the mouse events SDL makes up
// for touches do not count the tap twice.
TEST_F(InputTest, FirstFingerIsThePointerAndOthersAreIgnored) {
    Open();
    // On the 540 x 960 screen this is x = 0.25 * 540 = 135 and, counted from the bottom, y = (1 -
    // 0.5) * 960 = 480.
    Push(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    SDL_Event echo = Mouse(SDL_MOUSEBUTTONDOWN, 135, 480);
    // This id is how SDL marks a mouse event it made from a touch.
    echo.button.which = SDL_TOUCH_MOUSEID;
    Push(echo);
    InputState in = Step();
    EXPECT_TRUE(in.pointerDown);
    EXPECT_NEAR(in.pointer.x, 135.0f, 1.0f);
    EXPECT_NEAR(in.pointer.y, 480.0f, 1.0f);

    // Finger 8 lands at x = 486 and moves to 432, both far from 135, so a pointer that followed it
    // would show.
    Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    Push(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.1f));
    in = Step();
    EXPECT_FALSE(in.pointerDown);
    EXPECT_TRUE(in.pointerHeld);
    EXPECT_NEAR(in.pointer.x, 135.0f, 1.0f) << "the second finger moved the pointer";

    Push(Finger(SDL_FINGERUP, 8, 0.8f, 0.1f));
    // Finger 7 still leads after the other has gone: 0.5 * 540 = 270 and (1 - 0.25) * 960 = 720.
    Push(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f));
    in = Step();
    EXPECT_FALSE(in.pointerUp) << "lifting the second finger released the pointer";
    EXPECT_TRUE(in.pointerHeld);
    EXPECT_NEAR(in.pointer.x, 270.0f, 1.0f);
    EXPECT_NEAR(in.pointer.y, 720.0f, 1.0f);

    // Lifted at another height than its last move, so y = (1 - 0.75) * 960 = 240 can come only
    // from the lift event.
    Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.75f));
    in = Step();
    EXPECT_TRUE(in.pointerUp);
    EXPECT_FALSE(in.pointerHeld);
    EXPECT_NEAR(in.pointer.y, 240.0f, 1.0f);
}

TEST_F(InputTest, FingerPositionsFollowTheLetterbox) {
    Open();
    SDL_SetWindowSize(backend->Window(), 1200, 1920);  // the screen is 1080 x 1920 at x = 60
    Step();
    // Logical x 135 lies at window pixel 60 + 2 * 135 = 330, a fraction of 0.275. Taken without
    // the side bars, that would give 0.275 * 540 = 148.5 and fail the check below.
    Push(Finger(SDL_FINGERDOWN, 1, (60 + 2 * 135) / 1200.0f, 0.25f));
    const InputState in = Step();
    EXPECT_NEAR(in.pointer.x, 135.0f, 1.0f);
    EXPECT_NEAR(in.pointer.y, 720.0f, 1.0f);
}

struct KeyCase {
    SDL_Keycode sdl;
    Key key;
};

TEST_F(InputTest, KeysReachTheGameForOneFrame) {
    Open();
    const std::vector<KeyCase> cases = {
        {SDLK_ESCAPE, Key::Back}, {SDLK_AC_BACK, Key::Back},     {SDLK_r, Key::R},
        {SDLK_PLUS, Key::Plus},   {SDLK_EQUALS, Key::Plus},      {SDLK_KP_PLUS, Key::KeypadPlus},
        {SDLK_MINUS, Key::Minus}, {SDLK_KP_MINUS, Key::KeypadMinus}, {SDLK_b, Key::B},
        {SDLK_g, Key::G},
        // Playing without a pointer.
        {SDLK_LEFT, Key::Left},   {SDLK_a, Key::Left},           {SDLK_RIGHT, Key::Right},
        {SDLK_d, Key::Right},     {SDLK_UP, Key::Up},            {SDLK_DOWN, Key::Down},
        {SDLK_TAB, Key::Tab},     {SDLK_RETURN, Key::Confirm},   {SDLK_KP_ENTER, Key::Confirm},
        {SDLK_SPACE, Key::Confirm},
    };
    // No key-up is pushed between cases, so A arrives while the left arrow is still down. It must
    // count as a press all the same, though both stand for Key::Left.
    for (const KeyCase& kc : cases) {
        SCOPED_TRACE(SDL_GetKeyName(kc.sdl));
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = backend->WindowId();
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = kc.sdl;
        Push(e);
        InputState in = Step();
        EXPECT_TRUE(in.KeyDown(kc.key));
        // Exactly one key: a press must not set a second one as well.
        EXPECT_EQ(in.keysDown.count(), 1u);
        in = Step();
        EXPECT_EQ(in.keysDown.count(), 0u) << "a key press lasts one frame";
    }
}

TEST_F(InputTest, HeldKeyRepeatsAndOtherKeysAreNotPresses) {
    Open();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_r;
    // R is a key the game knows, so only the repeat flag can keep it out. X below is a true press,
    // so only its missing mapping can.
    e.key.repeat = 1;
    Push(e);
    e.key.repeat = 0;
    e.key.keysym.sym = SDLK_x;
    Push(e);
    EXPECT_EQ(Step().keysDown.count(), 0u);
}

// Leaves the window id at 0, and repeat too, so a key-down from here is a first press unless the
// caller sets repeat.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

TEST_F(InputTest, TurningKeysAreHeldUntilTheyComeUp) {
    Open();
    Push(KeyEvent(SDL_KEYDOWN, SDLK_RIGHT));
    InputState in = Step();
    EXPECT_TRUE(in.KeyDown(Key::Right));
    EXPECT_TRUE(in.KeyHeld(Key::Right));
    SDL_Event repeat = KeyEvent(SDL_KEYDOWN, SDLK_RIGHT);
    repeat.key.repeat = 1;
    Push(repeat);
    in = Step();
    EXPECT_FALSE(in.KeyDown(Key::Right)) << "the key's own repeats are no new presses";
    EXPECT_TRUE(in.KeyHeld(Key::Right));
    // D is the same key for the hand on the letters: up with one of them still down, it stays held.
    Push(KeyEvent(SDL_KEYDOWN, SDLK_a));
    // Falls in the same frame as A's press: the release must clear Right alone and leave Left
    // held.
    Push(KeyEvent(SDL_KEYUP, SDLK_RIGHT));
    in = Step();
    EXPECT_FALSE(in.KeyHeld(Key::Right));
    EXPECT_TRUE(in.KeyHeld(Key::Left));
    // Going to the background lets go of it: its release there never arrives.
    SDL_Event away{};
    away.type = SDL_WINDOWEVENT;
    away.window.windowID = backend->WindowId();
    away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // A copy, so that type and window id are the same and only the kind of window event differs.
    SDL_Event back = away;
    back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // Both go into one frame. Held keys must be dropped even though focus is back by the end of
    // it, and the return is reported like a key press, as Key::CameBack.
    Push(away);
    Push(back);
    in = Step();
    EXPECT_FALSE(in.KeyHeld(Key::Left));
    EXPECT_TRUE(in.KeyDown(Key::CameBack));
    // Shift+Tab goes back.
    Push(KeyEvent(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT));
    in = Step();
    EXPECT_TRUE(in.KeyDown(Key::BackTab));
    EXPECT_FALSE(in.KeyDown(Key::Tab));
}

// The pad is known only by the id in the event: these tests open no controller and announce none.
SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// A stick value runs from -32768 to 32767. The default axis is the one that turns.
SDL_Event PadStick(SDL_JoystickID pad, Sint16 value, SDL_GameControllerAxis axis = SDL_CONTROLLER_AXIS_LEFTX) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

TEST_F(InputTest, GameControllerButtonsPressOnce) {
    Open();
    const struct {
        SDL_GameControllerButton button;
        Key key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, Key::Confirm},      {SDL_CONTROLLER_BUTTON_B, Key::Back},
        {SDL_CONTROLLER_BUTTON_BACK, Key::Back},      {SDL_CONTROLLER_BUTTON_START, Key::Back},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        Push(PadButton(7, c.button, true));
        InputState in = Step();
        EXPECT_TRUE(in.KeyDown(c.key));
        EXPECT_EQ(in.keysDown.count(), 1u);
        // The button is still down here, so a press must not be reported again while it is held.
        EXPECT_EQ(Step().keysDown.count(), 0u) << "a press lasts one frame";
        Push(PadButton(7, c.button, false));
        in = Step();
        EXPECT_EQ(in.keysDown.count(), 0u);
        // Also keeps the cases apart: the next button starts with nothing held.
        EXPECT_TRUE(in.keysHeld.none()) << "released";
    }
}

TEST_F(InputTest, GameControllerStickAndShouldersTurnUntilThePadGoes) {
    Open();
    // The dead zone is a quarter of the way: 8000 / 32767 = 0.244 gives 0. Beyond it the rest is
    // stretched to 0..1, so that turning starts from 0 without a jump: 20000 gives (0.610 - 0.25)
    // / 0.75 = 0.48. The left end, -32768, is slightly more than 32767 but must still give -1.
    const struct {
        const char* name;
        Sint16 value;
        float turn;
    } sticks[] = {
        {"at rest", 0, 0},
        {"inside the dead zone", 8000, 0},
        {"full right", 32767, 1},
        {"full left", -32768, -1},
        {"past the dead zone, rising evenly", 20000, (20000.0f / 32767.0f - 0.25f) / 0.75f},
    };
    for (const auto& c : sticks) {
        SCOPED_TRACE(c.name);
        Push(PadStick(3, c.value));
        EXPECT_FLOAT_EQ(Step().turn, c.turn);
        // No new event comes before this step, so the backend must remember the stick's place.
        EXPECT_FLOAT_EQ(Step().turn, c.turn) << "held where it is";
    }
    Push(PadStick(3, -32768));
    // Pushed after the left turn, so an axis mix-up would overwrite -1 with 1.
    Push(PadStick(3, 32767, SDL_CONTROLLER_AXIS_LEFTY));
    EXPECT_FLOAT_EQ(Step().turn, -1) << "up and down do not turn";
    // A shoulder turns fully; against the stick the other way it cancels; a second pad adds in.
    Push(PadButton(3, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
    // Stick -1 and shoulder +1 add up to 0.
    EXPECT_FLOAT_EQ(Step().turn, 0);
    Push(PadStick(3, 0));
    EXPECT_FLOAT_EQ(Step().turn, 1);
    Push(PadButton(4, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
    // The D-pad sets a held key and leaves turn alone, so the sum stays pad 3's +1 and pad 4's -1.
    Push(PadButton(4, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    InputState in = Step();
    EXPECT_FLOAT_EQ(in.turn, 0);
    EXPECT_TRUE(in.KeyHeld(Key::Right));
    // Pad 4 pulled out: what it held is let go; pad 3's shoulder still turns.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL gives the same instance id here that button events carry, so it can be
    // matched to what pad 4 holds. No button-up is pushed for it.
    gone.cdevice.which = 4;
    Push(gone);
    in = Step();
    EXPECT_FLOAT_EQ(in.turn, 1);
    EXPECT_FALSE(in.KeyHeld(Key::Right));
}

TEST_F(InputTest, ClosingEndsTheRun) {
    for (const bool byWindow : {true, false}) {
        SCOPED_TRACE(byWindow ? "window closed" : "quit asked");
        Open();
        SDL_Event e{};
        // WindowEvent reads the window's id from the backend, so Open has to come first.
        if (byWindow) e = WindowEvent(SDL_WINDOWEVENT_CLOSE);
        else e.type = SDL_QUIT;
        Push(e);
        // Step can't be used here, as it expects Frame to return true.
        InputState in;
        float dt = 0;
        EXPECT_FALSE(backend->Frame(in, dt));
        EXPECT_TRUE(in.quit);
        // The second round starts from a new backend, not from one that has already been told to
        // quit.
        backend.reset();
    }
}

}  // namespace
}  // namespace cr::sdl::test
