#include "ui/button_focus.h"

#include <algorithm>
#include <cmath>

#include "game/game_manager.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace cr {
namespace {

// Buttons whose centres lie this close in height are one row, read left to right.
constexpr float ROW_TOLERANCE = 0.25f;

}  // namespace

void ButtonFocus::Awake() {
    bf = this;
    candidates_.reserve(32);
}

void ButtonFocus::OnDestroy() {
    if (bf == this) bf = nullptr;
}

void ButtonFocus::Update() {
    const Input& in = GetScene().GetInput();
    if (in.PointerDown()) shown_ = false;
    const bool next = in.KeyDown(Key::Tab) || in.KeyDown(Key::Down) || in.KeyDown(Key::Right);
    const bool previous = in.KeyDown(Key::BackTab) || in.KeyDown(Key::Up) || in.KeyDown(Key::Left);
    const bool confirm = in.KeyDown(Key::Confirm);
    // Nothing to look at in a frame without keys while the focus is hidden: steady play costs nothing.
    if (!next && !previous && !confirm && !shown_) return;

    const std::vector<Button*>& buttons = Candidates();
    // (Compared, not followed: a removed button is simply not among them.)
    const bool onScreen = std::find(buttons.begin(), buttons.end(), focused_) != buttons.end();
    if (!onScreen) focused_ = nullptr;
    if (next || previous || confirm) {
        if (!shown_ || !focused_) {
            // The first key only shows where the focus is (a press would surprise a player who cannot
            // see what it presses); from nothing it lands on the first button, or the last going back.
            shown_ = true;
            if (!focused_ && !buttons.empty()) focused_ = previous && !next ? buttons.back() : buttons.front();
            return;
        }
        if (next != previous) Move(next ? 1 : -1);
        if (confirm && focused_) focused_->Click();
        return;
    }
    // Shown, and the screen changed under it: the new screen's first button once it stands still
    // (mid-slide the small buttons are wholly on screen before the wide ones).
    const Camera* cam = GetScene().MainCamera();
    const Vec3 at = cam ? cam->Object().Position() : Vec3{};
    const bool still = at.x == lastCamera_.x && at.y == lastCamera_.y;
    lastCamera_ = at;
    if (!focused_ && still && !buttons.empty()) focused_ = buttons.front();
}

bool ButtonFocus::Live(const Button* b) const {
    if (!b) return false;
    struct Look {
        const Button* b;
        bool found = false;
    } look{b};
    GetScene().ForEachButton([&look](Button& other) { look.found = look.found || &other == look.b; });
    return look.found;
}

void ButtonFocus::Move(int by) {
    const std::vector<Button*>& buttons = candidates_;
    if (buttons.empty()) return;
    const auto it = std::find(buttons.begin(), buttons.end(), focused_);
    const auto n = static_cast<long>(buttons.size());
    const long at = it == buttons.end() ? 0 : static_cast<long>(it - buttons.begin());
    focused_ = buttons[static_cast<std::size_t>(((at + by) % n + n) % n)];
}

const std::vector<Button*>& ButtonFocus::Candidates() {
    candidates_.clear();
    const GameManager* gm = GameManager::gm;
    if (gm && gm->isPlaying) return candidates_;
    GetScene().ForEachButton([this](Button& b) {
        if (Focusable(b)) candidates_.push_back(&b);
    });
    std::sort(candidates_.begin(), candidates_.end(), [](const Button* a, const Button* b) {
        const Vec3 pa = a->Object().Position(), pb = b->Object().Position();
        if (std::fabs(pa.y - pb.y) > ROW_TOLERANCE) return pa.y > pb.y;
        if (pa.x != pb.x) return pa.x < pb.x;
        return a->Object().Id() < b->Object().Id();
    });
    return candidates_;
}

bool ButtonFocus::Focusable(const Button& b) const {
    if (!b.IsActiveAndEnabled() || !b.interactable || !b.onClick) return false;
    const Camera* cam = GetScene().MainCamera();
    if (!cam) return false;
    // Wholly inside the camera's view: a screen sliding in or out offers nothing yet.
    const Vec3 at = b.Object().Position();
    const Vec3 scale = b.Object().LossyScale();
    const Vec3 eye = cam->Object().Position();
    const float halfH = cam->orthographicSize, halfW = halfH * cam->Aspect();
    const float epsilon = 1e-3f;
    if (std::fabs(at.x - eye.x) + std::fabs(b.width * scale.x) * 0.5f > halfW + epsilon ||
        std::fabs(at.y - eye.y) + std::fabs(b.height * scale.y) * 0.5f > halfH + epsilon)
        return false;
    // The topmost button at its centre must be itself, as for a tap there. (One capture, so the
    // std::function holds it without allocating.)
    struct Look {
        const Button& b;
        Vec3 at;
        bool covered = false;
    } look{b, at};
    GetScene().ForEachButton([&look](Button& other) {
        const Button& b = look.b;
        if (look.covered || &other == &b || !other.IsActiveAndEnabled() || !other.interactable) return;
        if (other.sortingOrder >= b.sortingOrder && other.Contains(look.at) &&
            (other.sortingOrder > b.sortingOrder || other.Object().Id() > b.Object().Id()))
            look.covered = true;
    });
    return !look.covered;
}

}  // namespace cr
