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

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    if (e->repeat) return EM_FALSE;
    const auto key = HtmlInput::KeyFor(e->key, e->code);
    if (!key) return EM_FALSE;  // the browser keeps its own keys (reload, developer tools, ...)
    static_cast<HtmlInput*>(user)->KeyPressed(*key);
    return EM_TRUE;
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

std::optional<Key> HtmlInput::KeyFor(std::string_view key, std::string_view code) {
    if (code == "NumpadAdd") return Key::KeypadPlus;
    if (code == "NumpadSubtract") return Key::KeypadMinus;
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack") return Key::Back;
    if (key == "r" || key == "R") return Key::R;
    if (key == "+" || key == "=") return Key::Plus;  // '+' shares the '=' key on most layouts
    if (key == "-") return Key::Minus;
    if (key == "b" || key == "B") return Key::B;
    if (key == "g" || key == "G") return Key::G;
    return std::nullopt;
}

}  // namespace cr::web
