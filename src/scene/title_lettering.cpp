#include "scene/title_lettering.h"

#include <utility>

#include "platform/renderers.h"

namespace cr::scene {
namespace {

// Advance widths of the title's capitals in the bold face, in line heights, so letters set one by one
// keep their natural spacing.
float CapitalAdvance(char c) {
    switch (c) {
        case 'C': return 0.73f;
        case 'H': return 0.84f;
        case 'R': return 0.77f;
        case 'O': return 0.85f;
        case 'M': return 1.00f;
        case 'A': return 0.77f;
        case 'I': return 0.37f;
        case 'N': return 0.84f;
        case 'G': return 0.82f;
        default: return 0.75f;
    }
}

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
    const float size = look.size, tracking = look.tracking;
    float total = 0;
    for (char c : word) total += (CapitalAdvance(c) + tracking) * size;
    total -= tracking * size;
    float x = -total * 0.5f;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const float advance = CapitalAdvance(word[i]) * size;
        const Vec3 at{x + advance * 0.5f, y, 0};
        if (look.ringForO && word[i] == 'O') {
            // Sized to the capitals' height and sat on their baseline.
            AddColorRing(scene, parent, "Title O", {at.x, y - size * 0.03f, 0}, *look.ringForO,
                         {.diameter = size * 0.74f, .band = size * 0.17f});
        } else {
            AddText(Child(scene, &parent, std::string("Title ") + word[i], at),
                    {.size = size, .color = look.colorOf(i), .bold = true}, std::string(1, word[i]));
        }
        x += advance + tracking * size;
    }
}

}  // namespace cr::scene
