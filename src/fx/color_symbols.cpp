#include "fx/color_symbols.h"

#include "game/game_data.h"

namespace cr {
namespace {

// How far the fill goes towards black and the rim towards white. A fill at a fifth of the colour is dark
// on every colour of the palette, yellow included, yet still shows its hue; a rim three quarters of the
// way to white is light enough to outline the shape on pure blue.
constexpr float FILL_SHADE = 0.80f;
constexpr float RIM_TINT = 0.75f;

}  // namespace

SymbolShape SymbolShapeFor(ColorType type) {
    switch (type) {
        case ColorType::TYPE_1: return SymbolShape::Circle;
        case ColorType::TYPE_2: return SymbolShape::Triangle;
        case ColorType::TYPE_3: return SymbolShape::Square;
        case ColorType::TYPE_4: return SymbolShape::Diamond;
        case ColorType::DEAD_ZONE:
        case ColorType::UNKNOWN: break;
    }
    return SymbolShape::None;
}

bool SymbolsShown() { return GameData::gd && GameData::gd->isShapesOn; }

SymbolColors SymbolColorsFor(Color c) {
    const Color fill{c.r * (1 - FILL_SHADE), c.g * (1 - FILL_SHADE), c.b * (1 - FILL_SHADE), c.a};
    return {fill, Lerp(c, Color{1, 1, 1, c.a}, RIM_TINT)};
}

}  // namespace cr
