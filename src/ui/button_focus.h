#pragma once
// Moving between the buttons of a screen without a pointer: Tab, Down and Right focus the next button,
// Shift+Tab, Up and Left the previous one (in reading order, wrapping round), and Confirm presses the
// focused one. The focus shows only once such a key was used, and hides again when the pointer goes
// down, so touch players never see it.
//
// The buttons that can take the focus are those a tap at their centre would press (the topmost button
// there, so nothing under a pause screen or an ad), with an action, wholly on screen. While a game is
// being played there are none: the arrows turn the ring then.
//
// State per run: the focused button, forgotten when it leaves the screen (the focus then moves to the
// first button of whatever screen is shown once the camera is still on it).

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace cr {

class ButtonFocus : public Component {
public:
    static inline ButtonFocus* bf = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The button the focus is on, whether shown or not (nullptr: none, or it has been removed since).
    Button* Focused() const { return Live(focused_) ? focused_ : nullptr; }
    // Whether the focus is to be drawn: a key moved it, and no pointer was used since.
    bool Shown() const { return shown_ && Focused() != nullptr; }
    // The buttons that can take the focus now, in reading order (top row first, left to right).
    const std::vector<Button*>& Candidates();

private:
    void Move(int by);
    // Whether `b` is still one of the scene's buttons (a screen's buttons go, an ad's close button
    // with its ad); compared, never followed, so a removed one is safe to ask about.
    bool Live(const Button* b) const;
    bool Focusable(const Button& b) const;

    Button* focused_ = nullptr;
    bool shown_ = false;
    Vec3 lastCamera_;  // where the camera stood last frame: a screen is only entered once it stands still
    std::vector<Button*> candidates_;  // refilled by Candidates; its storage kept
};

}  // namespace cr
