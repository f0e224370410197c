#include "platform/web/back_gesture.h"

#include <emscripten.h>

namespace cr::web {
namespace {

BackGesture* g_active = nullptr;  // the gesture the page's handler reports to; one page, one game

// `ours` counts the entry the game pushed; `skip` the pops the game itself asked for when it gave its
// entry up, which are no gesture of the player's.
// clang-format off
// Returns 1 when the page starts on an entry of the game's own (a reload while a screen had one).
EM_JS(int, cr_web_back_attach, (), {
    var ours = !!(history.state && history.state.chromaring === "back");
    Module.crBack = {ours: ours, skip: 0};
    window.addEventListener("popstate", function() {
        var b = Module.crBack;
        if (b.skip > 0) { b.skip--; return; }
        if (!b.ours) return;
        b.ours = false;
        Module._cr_web_back_pressed();
    });
    return ours ? 1 : 0;
});

EM_JS(void, cr_web_back_trap, (int on), {
    var b = Module.crBack;
    if (!b) return;
    if (on && !b.ours) {
        history.pushState({chromaring: "back"}, "");
        b.ours = true;
    } else if (!on && b.ours) {
        b.ours = false;
        b.skip++;
        history.back();
    }
});
// clang-format on

}  // namespace

void BackGesture::Attach() {
    if (attached_) return;
    attached_ = true;
    g_active = this;
    trapped_ = cr_web_back_attach() != 0;
}

void BackGesture::Trap(bool on) {
    if (!attached_ || on == trapped_) return;
    trapped_ = on;
    cr_web_back_trap(on ? 1 : 0);
}

bool BackGesture::TakePress() {
    if (pending_ == 0) return false;
    --pending_;
    // The gesture used up the game's entry; the next Trap(true) pushes a fresh one.
    trapped_ = false;
    return true;
}

}  // namespace cr::web

extern "C" EMSCRIPTEN_KEEPALIVE void cr_web_back_pressed() {
    if (cr::web::g_active) cr::web::g_active->Pressed();
}
