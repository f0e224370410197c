#pragma once
// The browser's back gesture (or back button) as the game's back key. While the game shows a screen that
// has a way back, one history entry of its own sits on top; going back pops it, which the game hears as
// Key::Back instead of the page being left. Where the game has no way back (its main menu), no entry is
// kept, so the gesture leaves the page as it would leave any other.

namespace cr::web {

class BackGesture {
public:
    // Installs the page's popstate handler. Once per page.
    void Attach();
    // Whether the next back gesture belongs to the game. Cheap when nothing changes (every frame).
    void Trap(bool on);
    // True once for each back gesture the game caught since the last call.
    bool TakePress();

    // Called by the page's handler.
    void Pressed() { ++pending_; }

private:
    bool attached_ = false;
    bool trapped_ = false;
    int pending_ = 0;
};

}  // namespace cr::web
