#pragma once
// The colour-blind aid: each colour type has its own simple shape, drawn on its balls and on its arc of
// the ring, so a player who cannot tell two of the level's colours apart can still match a ball to its
// arc by shape. The dead zone keeps its skull and has no shape here; the aid is off unless the player
// turned it on in the settings.
//
// The look: the shape is dark with a light rim, both taken from the colour type's level colour (the
// colour its score label shows): a deep shade of it fills the shape and a pale tint of it rims the
// shape. Drawn on a ball or arc of that same colour, the dark fill stands out on the light colours
// (yellow, green) and the pale rim on the dark ones (blue, red), so the shape reads on every colour
// without bringing in a colour of its own.

#include <cstddef>
#include <cstdint>

#include "game/types.h"
#include "platform/math.h"

namespace cr {

enum class SymbolShape : std::uint8_t { None, Circle, Triangle, Square, Diamond };
inline constexpr std::size_t SYMBOL_SHAPE_COUNT = 5;

// Circle, triangle, square, diamond for TYPE_1..TYPE_4; None for the dead zone and UNKNOWN.
SymbolShape SymbolShapeFor(ColorType type);

// Whether the aid is on now: the saved setting, read at start and changed by the settings screen. Off
// in a scene without saved data.
bool SymbolsShown();

struct SymbolColors {
    Color fill;  // the shape
    Color rim;   // the outline around it
};
// The pair for a colour type whose level colour is `levelColor`; its alpha is kept on both.
SymbolColors SymbolColorsFor(Color levelColor);

}  // namespace cr
