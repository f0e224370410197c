#pragma once
// Where a text item's box lies in its own units, as every painter places it: the box is centred on
// the object's position vertically and starts where its alignment says horizontally.

#include <algorithm>
#include <string>

#include "platform/math.h"
#include "platform/ui.h"

namespace cr {

// Where a line of `width` starts, relative to its object.
inline float TextLeftEdge(TextAlign align, float width) {
    switch (align) {
        case TextAlign::Left: return 0;
        case TextAlign::Right: return -width;
        case TextAlign::Center: break;
    }
    return -width * 0.5f;
}

// The box of a rasterised text `width` x `height` units.
inline Rect TextBox(TextAlign align, float width, float height) {
    return {TextLeftEdge(align, width), -height * 0.5f, width, height};
}

// A generous guess of the box before anything is rasterised, to skip text off screen: no glyph is
// wider than 1.5 line heights, and a line is under 1.5 font sizes high.
inline Rect TextGuessBox(const std::string& text, float fontSize, TextAlign align) {
    const auto codePoints = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    return TextBox(align, 1.5f * static_cast<float>(codePoints) * fontSize, 1.5f * lines * fontSize);
}

}  // namespace cr
