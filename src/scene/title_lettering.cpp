#include "scene/title_lettering.h"

#include <utility>

#include "platform/renderers.h"

namespace cr::scene {
namespace {

// Where each capital's ink lies in the bold face (DejaVu Sans Bold, the game's font), in line heights:
// its width, and how far its middle sits right of the middle of the text drawn for it. Letters set one
// by one are spaced by their ink, not by their advance widths, so the gaps look even, the ring's
// included, whatever each letter's side bearings are. Measured on the letters as the game draws them.
struct Ink {
    float width, offset;
};
Ink CapitalInk(char c) {
    switch (c) {
        case 'C': return {0.62f, -0.012f};
        case 'H': return {0.655f, 0};
        case 'R': return {0.65f, 0.03f};
        case 'M': return {0.813f, 0};
        case 'A': return {0.762f, 0};
        case 'I': return {0.18f, 0};
        case 'N': return {0.655f, 0};
        case 'G': return {0.70f, -0.016f};
        default: return {0.66f, 0};
    }
}

// The capitals' height and where their middle lies above the text's position, in line heights. A
// round letter overshoots both lines a little; so does the ring.
constexpr float CAP_HEIGHT = 0.732f;
constexpr float CAP_MIDDLE = 0.023f;
constexpr float RING_HEIGHT = CAP_HEIGHT + 0.024f;
// The gap between two letters' ink with no tracking, in line heights.
constexpr float NATURAL_GAP = 0.13f;

}  // namespace

void AddColorRing(Scene& scene, GameObject& parent, std::string name, Vec3 at, const TitleColors& colors,
                  const ColorRingLook& look) {
    GameObject& ring = Child(scene, &parent, std::move(name), at);
    for (std::size_t k = 0; k < colors.size(); ++k) {
        ShapeRenderer& quarter = Child(scene, &ring, "Quarter " + std::to_string(k), {}).AddComponent<ShapeRenderer>();
        quarter.kind = ShapeKind::Annulus;
        quarter.size = look.diameter;
        quarter.color = colors[k];
        quarter.sortingOrder = look.order;
        Material& m = quarter.GetMaterial();
        const float start = 45.0f + 90.0f * static_cast<float>(k);
        m.SetFloat("_OuterRadius", 0.5f);
        m.SetFloat("_InnerRadius", 0.5f - look.band / look.diameter);
        m.SetFloat("_StartAngle", start + 3.0f);
        m.SetFloat("_EndAngle", start + 87.0f);
    }
}

void AddTitleWord(Scene& scene, GameObject& parent, const std::string& word, float y, const TitleWordLook& look) {
    const float size = look.size, gap = (NATURAL_GAP + look.tracking) * size;
    auto inkWidth = [&](char c) { return (look.ringForO && c == 'O' ? RING_HEIGHT : CapitalInk(c).width) * size; };
    float total = 0;
    for (char c : word) total += inkWidth(c) + gap;
    total -= gap;
    float x = -total * 0.5f;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        const float middle = x + inkWidth(c) * 0.5f;
        if (look.ringForO && c == 'O') {
            // As tall as the capitals, on their middle.
            AddColorRing(scene, parent, "Title O", {middle, y + CAP_MIDDLE * size, 0}, *look.ringForO,
                         {.diameter = RING_HEIGHT * size, .band = size * 0.17f});
        } else {
            AddText(Child(scene, &parent, std::string("Title ") + c, {middle - CapitalInk(c).offset * size, y, 0}),
                    {.size = size, .color = look.colorOf(i), .bold = true}, std::string(1, c));
        }
        x += inkWidth(c) + gap;
    }
}

}  // namespace cr::scene
