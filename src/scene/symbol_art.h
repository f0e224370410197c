#pragma once
// The pictures of the colour-blind aid's shapes (the look is in fx/color_symbols.h) and the marks that
// show them. Every shape is drawn white on a square one unit across, twice: the fill, and its rim (the
// fill grown by the rim's width, drawn under it); the renderers' tints give the colours.

#include <array>

#include "fx/color_symbol_mark.h"
#include "fx/color_symbols.h"

namespace cr {
class GameObject;
class Scene;
}  // namespace cr

namespace cr::scene {

// The pictures of every shape, `pixels` across; drawn on first use for each size and kept. Sizes near
// the shape's size on screen keep its edges clean, since drawing shrinks a picture without mip levels.
const std::array<ColorSymbolMark::Pictures, SYMBOL_SHAPE_COUNT>& SymbolPictures(int pixels);

// Puts a mark "Symbol" under `parent` at its origin, scaled to `size` world units (before the parent's
// scale): the rim at `sortingOrder`, the fill one above. It shows nothing until Show is called.
ColorSymbolMark& AddColorSymbol(Scene& scene, GameObject& parent, float size, int sortingOrder, int pixels);

}  // namespace cr::scene
