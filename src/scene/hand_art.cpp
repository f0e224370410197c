#include "scene/hand_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "scene/art.h"

namespace cr::scene {
namespace {

constexpr float PPU = 200;          // pixels per unit: 160 x 220 pixels, sharp up to the largest phones
constexpr float OUTLINE = 0.022f;
constexpr float SOFT = 1.2f / PPU;  // edges a pixel soft: smooth when the hand turns

const Color SKIN{1.0f, 0.9f, 0.8f, 1};
const Color SKIN_SHADE{0.93f, 0.76f, 0.64f, 1};
const Color CUFF{0.38f, 0.58f, 0.95f, 1};
const Color LINE{0.1f, 0.09f, 0.14f, 1};

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// `top` over `under`, both with straight alpha.
Color Over(Color top, Color under) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto ch = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b), a};
}

// One part of the hand: its fill with an outline along its own edge, so a part in front keeps its
// edge where it crosses a part behind (the folded fingers over the palm).
Color Part(float d, Color fill) {
    Color c = Mix(LINE, fill, art::Cover(d + OUTLINE, SOFT));
    c.a = art::Cover(d, SOFT);
    return c;
}

// Picture coordinates: origin at the picture's centre, y up, units; the wrist is at the bottom edge.
Color ShadeHand(Vec2 p) {
    // Light from the upper left: the skin darkens a little towards the lower right.
    const float shade = std::clamp(0.5f + (p.x - p.y) * 0.55f, 0.0f, 1.0f) * 0.55f;
    const Color skin = Mix(SKIN, SKIN_SHADE, shade);

    const float palm = art::RoundedBox(p, {0.045f, -0.16f}, {0.215f, 0.2f}, 0.12f);
    const float index = art::Capsule(p, {-0.095f, -0.06f}, {-0.095f, 0.405f}, 0.075f);
    // The middle, ring and little fingers folded down: their backs stand over the palm's top edge,
    // each a little lower and narrower than the one before.
    struct Knuckle {
        float x, top, r;
    };
    constexpr std::array<Knuckle, 3> folded{{{0.04f, 0.12f, 0.066f}, {0.145f, 0.09f, 0.062f}, {0.235f, 0.035f, 0.055f}}};
    const float thumb = art::Capsule(p, {-0.02f, -0.21f}, {-0.275f, -0.04f}, 0.074f);
    const float cuff = art::RoundedBox(p, {0.045f, -0.425f}, {0.215f, 0.1f}, 0.035f);

    // Back to front: the thumb grows from behind the palm's side; the palm and the index finger are
    // one outline; the folded fingers lie over the palm; the cuff covers the wrist.
    Color c{0, 0, 0, 0};
    c = Over(Part(thumb, skin), c);
    c = Over(Part(std::min(palm, index), skin), c);
    // From the little finger forwards, so each finger's outline shows over the one behind it.
    for (auto k = folded.rbegin(); k != folded.rend(); ++k)
        c = Over(Part(art::Capsule(p, {k->x, -0.08f}, {k->x, k->top - k->r}, k->r), skin), c);
    // A crease across the index finger's middle joint and the fingernail show which way it points.
    const float crease = art::Capsule(p, {-0.13f, 0.2f}, {-0.06f, 0.2f}, 0.005f);
    const float nail = art::RoundedBox(p, {-0.095f, 0.385f}, {0.036f, 0.048f}, 0.032f);
    if (index < 0) {
        c = Over({LINE.r, LINE.g, LINE.b, 0.55f * art::Cover(crease, SOFT)}, c);
        c = Over({SKIN_SHADE.r, SKIN_SHADE.g, SKIN_SHADE.b, 0.8f * art::Cover(nail, SOFT)}, c);
    }
    c = Over(Part(cuff, CUFF), c);
    return c;
}

}  // namespace

std::shared_ptr<const Sprite> HandSprite() {
    static const std::shared_ptr<const Sprite> sprite = [] {
        // Painted when first drawn: the hint and the demonstration show it only once a game is under way.
        auto img = art::PaintLater(static_cast<int>(HAND_WIDTH * PPU), static_cast<int>(HAND_HEIGHT * PPU), PPU, ShadeHand);
        auto s = Sprite::Whole(std::move(img), PPU, "hand");
        s->pivot = {HAND_WIDTH * PPU * 0.5f, 0};  // the wrist
        return std::shared_ptr<const Sprite>(std::move(s));
    }();
    return sprite;
}

}  // namespace cr::scene
