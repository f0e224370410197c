#pragma once
// Colour science for the palette check: how a colour looks to a person with one of the three
// dichromacies, and how far apart two colours look.
//
// Simulation: Machado, Oliveira & Fernandes 2009 ("A Physiologically-based Model for Simulation of
// Color Vision Deficiency"), their matrices for severity 1.0, applied to linear RGB (sRGB decoded with
// the IEC 61966-2-1 curve); the result is clamped into the sRGB gamut.
// Distance: CIEDE2000 (Sharma, Wu & Dalal 2005) in CIELAB under the D65 white of sRGB, with the
// parametric factors kL = kC = kH = 1.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/math.h"

namespace cr::app {

enum class ColorVision : std::uint8_t { Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<ColorVision, 3> ALL_DICHROMACIES{ColorVision::Protanopia, ColorVision::Deuteranopia,
                                                             ColorVision::Tritanopia};

// "protanopia", "deuteranopia", "tritanopia".
std::string_view ColorVisionName(ColorVision vision);

// The sRGB colour as the dichromat sees it, as an sRGB colour; alpha is kept.
Color SimulateColorVision(Color c, ColorVision vision);

struct Lab {
    double L = 0, a = 0, b = 0;
};
// An sRGB colour (alpha ignored) in CIELAB.
Lab ToLab(Color c);
// CIEDE2000 between two CIELAB colours: about 1 to 2 is just noticeable side by side.
double DeltaE2000(const Lab& x, const Lab& y);

}  // namespace cr::app
