#pragma once
// Measuring contrast on the frames the game draws, as WCAG 2.2 defines it (relative luminance of sRGB,
// ratio (L1 + 0.05) / (L2 + 0.05)). An item's pixels are found by drawing the frame twice, with and
// without it: what changed is the item, and the frame without it is what lies behind it. So nothing is
// assumed about where the item is or what is under it: gradients, glows, panels and other items count as
// drawn.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/draw/png_file.h"

namespace cr::sdl::test {

inline double ChannelToLinear(int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double Luminance(const std::uint8_t* p) {
    return 0.2126 * ChannelToLinear(p[0]) + 0.7152 * ChannelToLinear(p[1]) + 0.0722 * ChannelToLinear(p[2]);
}
inline double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Pixel indices, row by row.
using PixelSet = std::vector<std::size_t>;

// The pixels where the two frames differ, and of those the solid ones: changed at least 90 % as much as
// the most changed pixel (a glyph's or a disc's inside, not its soft edge).
struct Change {
    PixelSet all, solid;
};
inline Change Changed(const FramePixels& with, const FramePixels& without) {
    Change out;
    std::vector<int> amount;
    const std::size_t n = with.rgba.size() / 4;
    int most = 0;
    for (std::size_t i = 0; i < n; ++i) {
        int d = 0;
        for (std::size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(with.rgba[i * 4 + k] - without.rgba[i * 4 + k]));
        if (d > 2) {
            out.all.push_back(i);
            amount.push_back(d);
            most = std::max(most, d);
        }
    }
    for (std::size_t j = 0; j < out.all.size(); ++j)
        if (amount[j] * 10 >= most * 9) out.solid.push_back(out.all[j]);
    return out;
}

// The pixels within `radius` of the set (a square neighbourhood), the set itself included or not.
inline PixelSet Around(const FramePixels& f, const PixelSet& set, int radius, bool includeSet) {
    std::vector<std::uint8_t> mark(static_cast<std::size_t>(f.width) * f.height, 0);
    for (std::size_t i : set) mark[i] = 1;
    PixelSet out;
    std::vector<std::uint8_t> taken(mark.size(), 0);
    for (std::size_t i : set) {
        const int x = static_cast<int>(i % f.width), y = static_cast<int>(i / f.width);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= f.width || ny >= f.height) continue;
                const std::size_t j = static_cast<std::size_t>(ny) * f.width + nx;
                if (taken[j] || (!includeSet && mark[j])) continue;
                taken[j] = 1;
                out.push_back(j);
            }
    }
    return out;
}

inline double MedianLuminance(const FramePixels& f, const PixelSet& set) {
    std::vector<double> l;
    l.reserve(set.size());
    for (std::size_t i : set) l.push_back(Luminance(&f.rgba[i * 4]));
    if (l.empty()) return 0;
    std::nth_element(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(l.size() / 2), l.end());
    return l[l.size() / 2];
}

// The contrast of a colour of luminance `item` against the pixels `behind` of `f` that 95 % of them
// reach: the worst few, a stray pixel of another item's soft edge, do not decide it.
inline double ContrastAgainst(double item, const FramePixels& f, const PixelSet& behind) {
    std::vector<double> ratios;
    ratios.reserve(behind.size());
    for (std::size_t i : behind) ratios.push_back(ContrastRatio(item, Luminance(&f.rgba[i * 4])));
    if (ratios.empty()) return 0;
    const std::size_t k = ratios.size() / 20;
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(k), ratios.end());
    return ratios[k];
}

}  // namespace cr::sdl::test
