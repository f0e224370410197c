/*
 * Measures text from fixed advance tables, without a font or a renderer. UTF-8 is decoded one code
 * point at a time, each advance is looked up in ems, and the widest line sets the width. Box size
 * and fitted font size both scale that width, so they agree with each other; kerning plays no
 * part.
 */
#include "platform/text_metrics.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace cr {
namespace {

// Advances in thousandths of an em for U+0020 to U+007E, as SDL_ttf reports them at 1000 px.
constexpr std::array<std::uint16_t, 95> REGULAR = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337, 636, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632, 575, 775,
    752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390,
    337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
    635, 635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838};
constexpr std::array<std::uint16_t, 95> BOLD = {
    348, 456, 521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415, 380, 365, 696, 696, 696, 696,
    696, 696, 696, 696, 696, 696, 400, 400, 838, 838, 838, 580, 1000, 774, 762, 734, 830, 683, 683, 821,
    837, 372, 372, 775, 637, 995, 837, 850, 733, 850, 770, 720, 682, 812, 774, 1103, 771, 724, 725, 457,
    365, 457, 838, 500, 500, 675, 716, 593, 716, 678, 435, 716, 712, 343, 343, 665, 343, 1042, 712, 687,
    716, 716, 493, 595, 478, 712, 652, 924, 645, 652, 582, 712, 365, 712, 838};

// Both widths are in thousandths of an em, like the tables above.
struct Wide {
    char32_t code;
    std::uint16_t regular, bold;
};
// The few signs beyond ASCII that the game's texts use.
constexpr std::array<Wide, 8> WIDE = {{{0xA9, 1000, 1000},
                                       {0xB0, 500, 500},
                                       {0xD7, 838, 838},
                                       {0x394, 684, 774},
                                       {0x2013, 500, 500},
                                       {0x2014, 1000, 1000},
                                       {0x2026, 1000, 1000},
                                       {0x221E, 833, 833}}};

float Advance(char32_t c, bool bold) {
    // The tables start at the space: 'A' is 0x41 - 0x20 = index 33, so 0.684 em regular and 0.774
    // bold.
    if (c >= 0x20 && c < 0x7F) return (bold ? BOLD : REGULAR)[c - 0x20] / 1000.0f;
    for (const Wide& w : WIDE)
        if (w.code == c) return (bold ? w.bold : w.regular) / 1000.0f;
    return 1.0f;
}

// Decodes one code point at `i` and moves past it; a broken sequence counts as one unknown sign.
char32_t Next(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // Strips the length marker from the lead byte. For E2 80 A6 the mask is 0x0F, leaving 2; the
    // two following bytes make it 0x80, then 0x2026.
    char32_t c = b & (0x3F >> more);
    // Stops in front of a byte that does not continue the sequence, so the next call starts with
    // it and a cut-off sequence swallows no following character.
    for (; more > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; --more)
        c = c << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return more == 0 ? c : 0xFFFD;
}

}  // namespace

float TextWidthEms(std::string_view text, bool bold) {
    float widest = 0, line = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = Next(text, i);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
        } else {
            line += Advance(c, bold);
        }
    }
    // The last line has no '\n' to close it, so it is compared here.
    return std::max(widest, line);
}

int TextLineCount(std::string_view text) {
    // Empty text counts as one line, and a trailing '\n' adds one.
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

Vec2 TextSize(std::string_view text, float fontSize, bool bold) {
    return {TextWidthEms(text, bold) * fontSize, static_cast<float>(TextLineCount(text)) * TEXT_LINE_HEIGHT * fontSize};
}

float FittedFontSize(std::string_view text, float fontSize, bool bold, float maxWidth) {
    if (maxWidth <= 0) return fontSize;
    const float ems = TextWidthEms(text, bold);
    if (ems * fontSize <= maxWidth) return fontSize;
    // Width grows in proportion to font size: 10 ems at 0.5 is 5, so a limit of 3 gives 0.3. Zero
    // ems cannot get here, since a width of 0 already fits.
    return maxWidth / ems;
}

}  // namespace cr
