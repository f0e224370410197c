#include "platform/web/html_input.h"

#include <emscripten/html5.h>

namespace cr::web {
namespace {

// The handlers stand for the player's fingers on the page: a touch the game takes is not also scrolled,
// zoomed or turned into a synthetic mouse click.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* input = static_cast<HtmlInput*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const double x = static_cast<double>(t.clientX), y = static_cast<double>(t.clientY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: input->TouchStarted(t.identifier, x, y); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: input->TouchMoved(t.identifier, x, y); break;
            default: input->TouchEnded(t.identifier, x, y); break;  // end and cancel
        }
    }
    return EM_TRUE;  // every touch on the canvas is the game's, taken or ignored
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* input = static_cast<HtmlInput*>(user);
    // A touch screen also sends mouse events for a tap; the finger has already been counted.
    if (input->FingerHeld()) return EM_FALSE;
    const double x = static_cast<double>(e->clientX), y = static_cast<double>(e->clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0) return EM_FALSE;
            input->PointerPressed(x, y);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button != 0 || !input->MouseHeld()) return EM_FALSE;
            input->PointerLifted(x, y);
            return EM_TRUE;
        default:
            input->PointerMoved(x, y);
            return EM_FALSE;
    }
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto key = HtmlInput::KeyFor(e->key, e->code);
    if (!key) return EM_FALSE;  // the browser keeps its own keys (reload, developer tools, ...)
    auto* input = static_cast<HtmlInput*>(user);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    input->KeyChanged(*key, down);
    // Taken even when repeated: Tab would leave the canvas and Space scroll the page.
    if (!down || e->repeat) return EM_TRUE;
    if (*key == Key::Tab && e->shiftKey) key = Key::BackTab;
    input->KeyPressed(*key);
    return EM_TRUE;
}

bool Pressed(const EmscriptenGamepadEvent& g, int button) {
    return button < g.numButtons && (g.digitalButton[button] || g.analogButton[button] > 0.5);
}

}  // namespace

void HtmlInput::Attach(const char* selector) {
    if (attached_) return;
    attached_ = true;
    emscripten_set_touchstart_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(selector, this, EM_TRUE, OnMouse);
    // Moves and the release are heard on the whole window, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

void HtmlInput::Detach() {
    if (!attached_) return;
    attached_ = false;
    emscripten_html5_remove_all_event_listeners();
}

void HtmlInput::SetCanvas(int pixelWidth, int pixelHeight, double left, double top, double cssWidth,
                          double cssHeight) {
    pixelWidth_ = pixelWidth > 0 ? pixelWidth : 1;
    pixelHeight_ = pixelHeight > 0 ? pixelHeight : 1;
    left_ = left;
    top_ = top;
    cssWidth_ = cssWidth > 0 ? cssWidth : 1;
    cssHeight_ = cssHeight > 0 ? cssHeight : 1;
}

void HtmlInput::TakeFrame(InputState& out) {
    if (attached_) SamplePads();
    // The keys gathered since the last frame stay for this one; only the pointer's edges are new.
    state_.pointerDown = state_.pointerUp = false;
    bool edge = false;
    while (!waiting_.empty()) {
        const Event e = waiting_.front();
        if (e.edge != Edge::Move && edge) break;
        waiting_.pop_front();
        state_.pointer = e.at;
        if (e.edge == Edge::Press) state_.pointerDown = state_.pointerHeld = true;
        if (e.edge == Edge::Lift) {
            state_.pointerUp = true;
            state_.pointerHeld = false;
        }
        edge = edge || e.edge != Edge::Move;
    }
    out = state_;
    state_.keysDown.reset();
}

void HtmlInput::Release() {
    // Keys and pads let go too: their releases happen where the game cannot hear them.
    keyLeft_ = keyRight_ = false;
    pads_ = {};
    Held();
    if (!fingerHeld_ && !mouseHeld_) return;
    fingerHeld_ = mouseHeld_ = false;
    Push({Edge::Lift, lastAt_});
}

// Moves between two edges only matter where they end, so they take one place in the queue.
void HtmlInput::Push(Event e) {
    if (e.edge == Edge::Move && !waiting_.empty() && waiting_.back().edge == Edge::Move) waiting_.back() = e;
    else waiting_.push_back(e);
}

// Browsers report whole CSS pixels; the middle of one is where the finger is, so the middle of the canvas
// maps to the middle of the game's screen.
Vec2 HtmlInput::ToGame(double clientX, double clientY) const {
    const double x = (clientX - left_ + 0.5) * pixelWidth_ / cssWidth_;
    const double y = (clientY - top_ + 0.5) * pixelHeight_ / cssHeight_;
    return {static_cast<float>(x), static_cast<float>(pixelHeight_ - y)};
}

void HtmlInput::PointerPressed(double clientX, double clientY) {
    if (fingerHeld_ || mouseHeld_) return;
    mouseHeld_ = true;
    lastAt_ = ToGame(clientX, clientY);
    Push({Edge::Press, lastAt_});
}

void HtmlInput::PointerMoved(double clientX, double clientY) {
    if (fingerHeld_) return;
    lastAt_ = ToGame(clientX, clientY);
    Push({Edge::Move, lastAt_});
}

void HtmlInput::PointerLifted(double clientX, double clientY) {
    if (!mouseHeld_) return;
    mouseHeld_ = false;
    lastAt_ = ToGame(clientX, clientY);
    Push({Edge::Lift, lastAt_});
}

bool HtmlInput::TouchStarted(long id, double clientX, double clientY) {
    if (fingerHeld_ || mouseHeld_) return false;
    fingerHeld_ = true;
    finger_ = id;
    lastAt_ = ToGame(clientX, clientY);
    Push({Edge::Press, lastAt_});
    return true;
}

bool HtmlInput::TouchMoved(long id, double clientX, double clientY) {
    if (!fingerHeld_ || id != finger_) return false;
    lastAt_ = ToGame(clientX, clientY);
    Push({Edge::Move, lastAt_});
    return true;
}

bool HtmlInput::TouchEnded(long id, double clientX, double clientY) {
    if (!fingerHeld_ || id != finger_) return false;
    fingerHeld_ = false;
    lastAt_ = ToGame(clientX, clientY);
    Push({Edge::Lift, lastAt_});
    return true;
}

void HtmlInput::KeyChanged(Key k, bool down) {
    if (k == Key::Left) keyLeft_ = down;
    if (k == Key::Right) keyRight_ = down;
    Held();
}

void HtmlInput::PadsSampled(const std::array<PadSample, MAX_PADS>& pads) {
    for (std::size_t i = 0; i < MAX_PADS; ++i) {
        const PadSample& now = pads[i];
        const PadSample& was = pads_[i];
        if (!now.connected) continue;
        const auto press = [&](bool n, bool w, Key k) {
            if (n && !w) state_.PressKey(k);
        };
        press(now.a, was.a, Key::Confirm);
        press(now.b, was.b, Key::Back);
        press(now.back, was.back, Key::Back);
        press(now.start, was.start, Key::Back);
        press(now.up, was.up, Key::Up);
        press(now.down, was.down, Key::Down);
        press(now.left, was.left, Key::Left);
        press(now.right, was.right, Key::Right);
    }
    pads_ = pads;
    Held();
}

void HtmlInput::Held() {
    bool left = keyLeft_, right = keyRight_;
    float turn = 0;
    for (const PadSample& pad : pads_) {
        if (!pad.connected) continue;
        left = left || pad.left;
        right = right || pad.right;
        turn += StickTurn(pad.stickX) + (pad.rightShoulder ? 1.0f : 0.0f) - (pad.leftShoulder ? 1.0f : 0.0f);
    }
    state_.HoldKey(Key::Left, left);
    state_.HoldKey(Key::Right, right);
    state_.turn = turn < -1 ? -1 : turn > 1 ? 1 : turn;
}

void HtmlInput::SamplePads() {
    std::array<PadSample, MAX_PADS> pads{};
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int n = emscripten_get_num_gamepads();
        for (int i = 0; i < n && i < static_cast<int>(MAX_PADS); ++i) {
            EmscriptenGamepadEvent g;
            if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
            PadSample& p = pads[static_cast<std::size_t>(i)];
            p.connected = true;
            // The standard layout: 0 A, 1 B, 4 and 5 the shoulders, 8 Back, 9 Start, 12-15 the cross.
            p.a = Pressed(g, 0);
            p.b = Pressed(g, 1);
            p.leftShoulder = Pressed(g, 4);
            p.rightShoulder = Pressed(g, 5);
            p.back = Pressed(g, 8);
            p.start = Pressed(g, 9);
            p.up = Pressed(g, 12);
            p.down = Pressed(g, 13);
            p.left = Pressed(g, 14);
            p.right = Pressed(g, 15);
            p.stickX = g.numAxes > 0 ? static_cast<float>(g.axis[0]) : 0.0f;
        }
    }
    PadsSampled(pads);
}

std::optional<Key> HtmlInput::KeyFor(std::string_view key, std::string_view code) {
    if (code == "NumpadAdd") return Key::KeypadPlus;
    if (code == "NumpadSubtract") return Key::KeypadMinus;
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack") return Key::Back;
    if (key == "r" || key == "R") return Key::R;
    if (key == "+" || key == "=") return Key::Plus;  // '+' shares the '=' key on most layouts
    if (key == "-") return Key::Minus;
    if (key == "b" || key == "B") return Key::B;
    if (key == "g" || key == "G") return Key::G;
    if (key == "ArrowLeft" || key == "a" || key == "A") return Key::Left;
    if (key == "ArrowRight" || key == "d" || key == "D") return Key::Right;
    if (key == "ArrowUp") return Key::Up;
    if (key == "ArrowDown") return Key::Down;
    if (key == "Tab") return Key::Tab;
    if (key == "Enter" || key == " " || code == "Space") return Key::Confirm;
    return std::nullopt;
}

}  // namespace cr::web
