#pragma once
// How wide a string is before anything rasterises it: the advance widths of the game's typeface
// (DejaVu Sans and DejaVu Sans Bold), so the scene can fit texts to their boxes and the draw list can
// report where a text lands on every backend, headless included, the same way. A glyph outside the
// table counts as one em, wider than most, so a fitted text errs on the small side.

#include <string_view>

#include "platform/math.h"

namespace cr {

// Line height of the typeface, in font sizes: what the rasterisers give a line (ascent plus descent).
inline constexpr float TEXT_LINE_HEIGHT = 1.165f;

// Width of the widest line of `text` (UTF-8, lines split at '\n') in ems (font sizes).
float TextWidthEms(std::string_view text, bool bold);
// Number of lines of `text`.
int TextLineCount(std::string_view text);
// The size of the text's box in world units at `fontSize` (a line height, as Text::fontSize).
Vec2 TextSize(std::string_view text, float fontSize, bool bold);
// The font size at which `text` is at most `maxWidth` wide; `fontSize` when it already is (or when
// maxWidth is 0 or less: no limit).
float FittedFontSize(std::string_view text, float fontSize, bool bold, float maxWidth);

}  // namespace cr
