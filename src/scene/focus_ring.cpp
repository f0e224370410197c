#include "scene/focus_ring.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/game_object.h"
#include "platform/renderers.h"
#include "platform/ui.h"
#include "scene/ui_art.h"
#include "scene/widgets.h"
#include "ui/button_focus.h"

namespace cr::scene {
namespace {

constexpr int FOCUS_ORDER = 30010;  // over an interstitial's close button too
constexpr Color RING_LIGHT{1, 1, 1, 1};
constexpr Color RING_DARK{0.02f, 0.02f, 0.06f, 1};

// One band of the outline: distances from the button's edge, outward positive (world units of the
// button before its scale).
struct Band {
    float from, to;
    Color color;
};
// Wholly outside the face, so a light button keeps its own edge and the ring reads as a ring; no wider
// than the gap between the rows of the settings screen (0.11).
constexpr std::array BANDS{
    Band{0.0f, 0.025f, RING_DARK},
    Band{0.025f, 0.08f, RING_LIGHT},
    Band{0.08f, 0.10f, RING_DARK},
};
// The sides reach this far into the corners' quarter rings, so their soft edges leave no seam.
constexpr float OVERLAP = 0.012f;

// Each band is a rounded rectangle's outline: four straight sides and four quarter rings.
constexpr int PIECES = 8;

class FocusRingLook : public Component {
public:
    GameObject* outline = nullptr;
    std::array<std::array<ShapeRenderer*, PIECES>, BANDS.size()> pieces{};

    void LateUpdate() override {
        const ButtonFocus* focus = ButtonFocus::bf;
        const Button* button = focus && focus->Shown() ? focus->Focused() : nullptr;
        if (!button || !button->Object().ActiveInHierarchy()) {
            if (outline->ActiveSelf()) outline->SetActive(false);
            return;
        }
        if (!outline->ActiveSelf()) outline->SetActive(true);
        // The button's box stands LEDGE/2 below the face it shows (its ledge is under the face).
        const GameObject& o = button->Object();
        const Vec3 scale = o.LossyScale();
        Object().SetPosition(o.TransformPoint({0, LEDGE * 0.5f, 0}));
        Object().SetLocalScale({scale.x, scale.y, 1});
        Fit(button->width, button->height, button->cornerRadius);
    }

private:
    void Fit(float width, float height, float corner) {
        // A round button (its box is a ledge taller than wide) gets a circle: straight bits between
        // the quarters would show as nicks.
        if (corner >= std::min(width, height) * 0.5f - 1e-4f) width = height = corner = std::max(width, height);
        const float r = std::clamp(corner, 0.0f, std::min(width, height) * 0.5f);
        const float halfW = width * 0.5f, halfH = height * 0.5f;
        // The straight parts (none across a round button, whose quarters meet by themselves).
        const auto straight = [r](float length) { return length > 1e-4f ? length + (r > 0 ? 2 * OVERLAP : 0) : 0.0f; };
        const float innerW = straight(width - 2 * r), innerH = straight(height - 2 * r);
        for (std::size_t b = 0; b < BANDS.size(); ++b) {
            const Band& band = BANDS[b];
            const float thick = band.to - band.from, mid = (band.from + band.to) * 0.5f;
            auto& p = pieces[b];
            // Sides: top, bottom, left, right.
            Bar(*p[0], {0, halfH + mid}, innerW, thick);
            Bar(*p[1], {0, -halfH - mid}, innerW, thick);
            Bar(*p[2], {-halfW - mid, 0}, thick, innerH);
            Bar(*p[3], {halfW + mid, 0}, thick, innerH);
            // Corners, from the top right counter-clockwise (0 degrees is up).
            const float cx = halfW - r, cy = halfH - r;
            const float inner = std::max(0.0f, r + band.from), outer = r + band.to;
            Quarter(*p[4], {cx, cy}, inner, outer, 270);
            Quarter(*p[5], {-cx, cy}, inner, outer, 0);
            Quarter(*p[6], {-cx, -cy}, inner, outer, 90);
            Quarter(*p[7], {cx, -cy}, inner, outer, 180);
        }
    }
    static void Bar(ShapeRenderer& s, Vec2 at, float w, float h) {
        s.Object().SetLocalPosition({at.x, at.y, 0});
        s.SetEnabled(w > 0 && h > 0);
        s.rectSize = {std::max(w, 0.0f), std::max(h, 0.0f)};
    }
    static void Quarter(ShapeRenderer& s, Vec2 at, float inner, float outer, float start) {
        s.Object().SetLocalPosition({at.x, at.y, 0});
        s.size = 2 * outer;
        Material& m = s.GetMaterial();
        m.SetFloat("_OuterRadius", 0.5f);
        m.SetFloat("_InnerRadius", outer > 0 ? 0.5f * inner / outer : 0);
        m.SetFloat("_StartAngle", start);
        m.SetFloat("_EndAngle", start + 90);
    }
};

}  // namespace

void AddFocusRing(Scene& scene) {
    GameObject& root = scene.CreateObject("FocusRing");
    root.AddComponent<ButtonFocus>();
    FocusRingLook& look = root.AddComponent<FocusRingLook>();
    GameObject& outline = Child(scene, &root, "Outline", {});
    look.outline = &outline;
    for (std::size_t b = 0; b < BANDS.size(); ++b)
        for (int i = 0; i < PIECES; ++i) {
            ShapeRenderer& s =
                Child(scene, &outline, "Band" + std::to_string(b) + "Piece" + std::to_string(i), {})
                    .AddComponent<ShapeRenderer>();
            s.kind = i < 4 ? ShapeKind::RoundedRect : ShapeKind::Annulus;
            s.color = BANDS[b].color;
            s.sortingOrder = FOCUS_ORDER;
            look.pieces[b][static_cast<std::size_t>(i)] = &s;
        }
    outline.SetActive(false);
}

}  // namespace cr::scene
