/*
 * Works out what a dichromat sees of an sRGB colour and measures how different two colours look.
 * SimulateColorVision takes sRGB and gives sRGB back, so its result can go straight into ToLab,
 * and DeltaE2000 compares two results of ToLab. Both colour functions clamp the channels to 0..1
 * and undo the sRGB curve first, because their matrices hold for linear light only. Nothing here
 * keeps state.
 */
#include "app/color_vision.h"

#include <algorithm>
#include <cmath>

namespace cr::app {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira & Fernandes 2009, table for severity 1.0; each row sums to 1, so greys stay grey.
constexpr Matrix PROTANOPIA{{{0.152286, 1.052583, -0.204868},
                             {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix DEUTERANOPIA{{{0.367322, 0.860646, -0.227968},
                               {0.280085, 0.672501, 0.047413},
                               {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix TRITANOPIA{{{1.255528, -0.076749, -0.178779},
                             {-0.078411, 0.930809, 0.147602},
                             {0.004733, 0.691367, 0.303900}}};

const Matrix& MatrixFor(ColorVision v) {
    switch (v) {
        case ColorVision::Protanopia: return PROTANOPIA;
        case ColorVision::Deuteranopia: return DEUTERANOPIA;
        case ColorVision::Tritanopia: break;
    }
    return TRITANOPIA;
}

// The sRGB transfer curve (IEC 61966-2-1), both ways.
double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double ToEncoded(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

constexpr double PI_D = 3.14159265358979323846;
double Radians(double degrees) { return degrees * PI_D / 180.0; }
double Degrees(double radians) { return radians * 180.0 / PI_D; }

// Hue angle in degrees, [0, 360).
double Hue(double b, double a) {
    // For two zeros atan2 can answer 180 degrees, depending on the sign of the zero in a;
    // DeltaE2000 relies on exactly 0 here.
    if (a == 0 && b == 0) return 0;
    const double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
}

}  // namespace

std::string_view ColorVisionName(ColorVision v) {
    switch (v) {
        case ColorVision::Protanopia: return "protanopia";
        case ColorVision::Deuteranopia: return "deuteranopia";
        case ColorVision::Tritanopia: break;
    }
    return "tritanopia";
}

Color SimulateColorVision(Color c, ColorVision vision) {
    const Matrix& m = MatrixFor(vision);
    const std::array<double, 3> in{ToLinear(Clamp01(c.r)), ToLinear(Clamp01(c.g)), ToLinear(Clamp01(c.b))};
    std::array<double, 3> out{};
    // The matrices have negative entries, so a product can leave 0..1: pure red under protanopia
    // gives -0.003882 for blue, and pure green gives 1.052583 for red. Clamping before ToEncoded
    // cuts both to the gamut's edge.
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = ToEncoded(Clamp01(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2]));
    return {static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2]), c.a};
}

Lab ToLab(Color c) {
    const double r = ToLinear(Clamp01(c.r)), g = ToLinear(Clamp01(c.g)), b = ToLinear(Clamp01(c.b));
    // sRGB primaries to CIE XYZ, relative to the D65 white.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // Cube root with a straight piece near black; at t = (6/29)^3 both pieces give 6/29. Black
    // gives 4/29, which makes L = 116 * 4/29 - 16 = 0.
    auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Step by step as Sharma, Wu & Dalal 2005 set it out, including their rules for a colour without hue.
double DeltaE2000(const Lab& x, const Lab& y) {
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double c1p = std::hypot(a1, x.b), c2p = std::hypot(a2, y.b);
    const double h1p = Hue(x.b, a1), h2p = Hue(y.b, a2);

    const double dL = y.L - x.L, dC = c2p - c1p;
    // A colour with zero chroma has hue 0 from Hue, so the sum in hMean is then already the other
    // colour's hue and must not be halved.
    const bool hueless = c1p * c2p == 0;
    double dh = 0;
    if (!hueless) {
        // Takes the short way round the circle: from 350 to 10 the difference is -340, which
        // becomes 20.
        dh = h2p - h1p;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));

    const double lMean = (x.L + y.L) / 2, cMeanP = (c1p + c2p) / 2;
    double hMean = h1p + h2p;
    if (!hueless) {
        // Hues on both sides of the 0/360 seam need a shift: 300 and 20 lie 280 apart, their plain
        // mean 160 points the wrong way, and (320 + 360) / 2 = 340 lies between them.
        if (std::abs(h1p - h2p) <= 180) hMean /= 2;
        else if (h1p + h2p < 360) hMean = (hMean + 360) / 2;
        else hMean = (hMean - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                     0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cMeanP7 = std::pow(cMeanP, 7);
    const double rc = 2 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * (lMean - 50) * (lMean - 50) / std::sqrt(20 + (lMean - 50) * (lMean - 50));
    const double sc = 1 + 0.045 * cMeanP;
    const double sh = 1 + 0.015 * cMeanP * t;
    // Ties chroma and hue together for blues around hue 275, where dTheta peaks at 30. The factor
    // stays above -2, so the sum under the last root can't fall below zero.
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

}  // namespace cr::app
