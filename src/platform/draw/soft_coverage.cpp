#include <algorithm>
#include <cmath>

#include "platform/draw/soft_pixel_math.h"
#include "platform/draw/soft_raster.h"

namespace cr::soft {

using namespace detail;

float RingCoverage(const Ring& ring, Vec2 p, float pixel) {
    const float d = Hypot(p.x, p.y);
    float radial = Clamp01(0.5f + (ring.outer - d) / pixel);
    if (ring.inner > 0) radial = std::max(0.0f, radial + Clamp01(0.5f + (d - ring.inner) / pixel) - 1.0f);
    if (radial <= 0) return 0;
    const float span = SpanOf(ring);
    if (span >= 360.0f) return radial;
    if (span <= 0) return 0;
    return radial * SectorCoverage(ring.startDeg, span, p, pixel);
}

Rect RingBox(const Ring& ring) {
    const float o = ring.outer;
    const float span = SpanOf(ring);
    if (span >= 360.0f) return {-o, -o, 2 * o, 2 * o};
    float start = std::fmod(ring.startDeg, 360.0f);
    if (start < 0) start += 360.0f;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    auto add = [&](Vec2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    };
    // The corners of the sector, and the outer rim wherever the sector crosses a quarter (top, left,
    // bottom, right), which is where the rim reaches furthest.
    for (float r : {std::max(ring.inner, 0.0f), o}) {
        add(Direction(start) * r);
        add(Direction(start + span) * r);
    }
    for (int q = 0; q < 8; ++q) {
        const float at = 90.0f * static_cast<float>(q);
        if (at >= start && at <= start + span) add(Direction(at) * o);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float PanelCoverage(const Panel& panel, Vec2 p, float pixel) {
    const float hw = panel.width * 0.5f, hh = panel.height * 0.5f;
    const float r = std::clamp(panel.radius, 0.0f, std::min(hw, hh));
    // Signed distance to the rounded rectangle: negative inside.
    const float qx = std::fabs(p.x) - (hw - r), qy = std::fabs(p.y) - (hh - r);
    // The length of (max(qx, 0), max(qy, 0)). Only beside a corner are both parts positive: elsewhere
    // it is the one part (hypot(x, 0) is |x| exactly) or nothing, and the square root, most of a
    // pixel's cost, is not needed.
    float outside;
    if (qx <= 0 && qy <= 0) outside = 0;
    else if (qy <= 0 && qx > 0) outside = qx;
    else if (qx <= 0 && qy > 0) outside = qy;
    else outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float distance = outside + std::min(std::max(qx, qy), 0.0f) - r;
    float c = Clamp01(0.5f - distance / pixel);
    if (c <= 0 || panel.amount >= 1) return c;
    if (panel.amount <= 0) return 0;
    if (!panel.radial) return c * Clamp01(0.5f + (-hw + panel.width * panel.amount - p.x) / pixel);
    // Clockwise from the top through `amount` of a turn is, counter-clockwise, the sector that ends
    // at the top and starts that much before it.
    const float span = 360.0f * panel.amount;
    return c * SectorCoverage(-span, span, p, pixel);
}

namespace {

// A stamp of one colour over the coverage `coverage(local, pixel)` gives.
template <typename Coverage>
void StampCovered(const Placement& at, Color color, Stamp& out, Coverage&& coverage) {
    const float pixel = PixelInLocal(at);
    const std::uint32_t rgb = PackRgb(color);
    ForEachPixel(at, out, [&](Vec2 local) {
        const float c = coverage(local, pixel);
        return c > 0 ? Covered(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, c) : 0u;
    });
}

}  // namespace

#ifdef CR_SIMD_X86

// The local point of the first pixel of each of eight rows, one lane a row (lanes past n repeat the
// last row), so that stepping a lane by the inverse's column is ForEachPixel's walk along that row.
static CR_AVX2 inline void FirstPointsOfRows(const Inverse& inv, const Stamp& out, int j0, int n, __m256& LX, __m256& LY) {
    alignas(32) float lx[8], ly[8];
    for (int r = 0; r < 8; ++r) {
        const Vec2 first = inv.Apply(static_cast<float>(out.x) + 0.5f, static_cast<float>(out.y + j0 + std::min(r, n - 1)) + 0.5f);
        lx[r] = first.x;
        ly[r] = first.y;
    }
    LX = _mm256_load_ps(lx);
    LY = _mm256_load_ps(ly);
}

// RingCoverage and Covered for eight rows at once, one lane a row, column by column: each lane steps
// its local point exactly as ForEachPixel does (one addition a pixel from the row's first), so the
// pixels are StampCovered's bit for bit. Rows [j0, j0 + n), n <= 8.
CR_AVX2 void CoverRingRowsAvx2(const Ring& ring, const Inverse& inv, float pixel, std::uint32_t rgb, Stamp& out,
                               int j0, int n) {
    __m256 LX, LY;
    FirstPointsOfRows(inv, out, j0, n, LX, LY);
    const __m256 stepX = _mm256_set1_ps(inv.col0.x), stepY = _mm256_set1_ps(inv.col0.y);
    const __m256 half = _mm256_set1_ps(0.5f), zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    const __m256 f255 = _mm256_set1_ps(255.0f), px = _mm256_set1_ps(pixel), minusOne = _mm256_set1_ps(-1.0f);
    const __m256 outer = _mm256_set1_ps(ring.outer), inner = _mm256_set1_ps(ring.inner);
    const bool hole = ring.inner > 0;
    const float span = SpanOf(ring);
    const bool whole = span >= 360.0f, none = span <= 0, narrow = span <= 180.0f;
    const Vec2 ds = Direction(ring.startDeg), de = Direction(ring.startDeg + span);
    const __m256 dsx = _mm256_set1_ps(ds.x), dsy = _mm256_set1_ps(ds.y), dex = _mm256_set1_ps(de.x), dey = _mm256_set1_ps(de.y);
    const __m256i rgbv = _mm256_set1_epi32(static_cast<int>((rgb & 0xFF) | (rgb >> 16) << 16));
    const __m256i gv = _mm256_set1_epi32(static_cast<int>((rgb >> 8) & 0xFF));
    // A column whose eight points all lie a whole pixel beyond the band or the sector's sides is clear
    // whatever rounding does, and is left as the caller cleared it: a turned sector's box is mostly
    // that (the ring's health shade is a thin rim across it). The margin dwarfs any rounding of the
    // points, so every column that is worked out is worked out as before.
    const float far = ring.outer + pixel;
    const __m256 farSq = _mm256_set1_ps(far * far);
    const float nearR = ring.inner - pixel;
    const bool holeClear = hole && nearR > 0;
    const __m256 nearSq = _mm256_set1_ps(holeClear ? nearR * nearR : 0.0f);
    const __m256 sideMargin = _mm256_set1_ps(pixel), minusSide = _mm256_set1_ps(-pixel);
    alignas(32) std::uint32_t pixels[8];
    std::uint32_t* base = out.pixels.data() + static_cast<std::size_t>(j0) * static_cast<std::size_t>(out.width);
    const auto w = static_cast<std::size_t>(out.width);
    for (int i = 0; i < out.width; ++i, LX = _mm256_add_ps(LX, stepX), LY = _mm256_add_ps(LY, stepY)) {
        if (none) continue;
        {
            const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(LX, LX), _mm256_mul_ps(LY, LY));
            __m256 clear = _mm256_cmp_ps(d2, farSq, _CMP_GT_OQ);
            if (holeClear) clear = _mm256_or_ps(clear, _mm256_cmp_ps(d2, nearSq, _CMP_LT_OQ));
            if (!whole) {
                const __m256 crossS = _mm256_sub_ps(_mm256_mul_ps(dsx, LY), _mm256_mul_ps(dsy, LX));
                const __m256 crossE = _mm256_sub_ps(_mm256_mul_ps(dex, LY), _mm256_mul_ps(dey, LX));
                const __m256 outS = _mm256_cmp_ps(crossS, minusSide, _CMP_LT_OQ);
                const __m256 outE = _mm256_cmp_ps(crossE, sideMargin, _CMP_GT_OQ);
                clear = _mm256_or_ps(clear, narrow ? _mm256_or_ps(outS, outE) : _mm256_and_ps(outS, outE));
            }
            if (_mm256_movemask_ps(clear) == 0xFF) continue;
        }
        __m256 c = zero;
        {
            const __m256 d = Hypot8(LX, LY);
            __m256 radial = Clamp01x8(_mm256_add_ps(half, _mm256_div_ps(_mm256_sub_ps(outer, d), px)), zero, one);
            if (hole) {
                const __m256 in = Clamp01x8(_mm256_add_ps(half, _mm256_div_ps(_mm256_sub_ps(d, inner), px)), zero, one);
                const __m256 sum = _mm256_add_ps(_mm256_add_ps(radial, in), minusOne);
                radial = _mm256_blendv_ps(zero, sum, _mm256_cmp_ps(zero, sum, _CMP_LT_OQ));  // std::max(0, sum)
            }
            c = radial;
            if (!whole) {
                // SideCoverage of the start (counter-clockwise of it) and of the end (clockwise).
                const __m256 crossS = _mm256_sub_ps(_mm256_mul_ps(dsx, LY), _mm256_mul_ps(dsy, LX));
                const __m256 crossE = _mm256_sub_ps(_mm256_mul_ps(dex, LY), _mm256_mul_ps(dey, LX));
                const __m256 inStart = Clamp01x8(_mm256_add_ps(half, _mm256_div_ps(crossS, px)), zero, one);
                const __m256 inEnd = Clamp01x8(_mm256_add_ps(half, _mm256_div_ps(_mm256_xor_ps(crossE, _mm256_set1_ps(-0.0f)), px)), zero, one);
                // std::min(inStart, inEnd) is inEnd < inStart ? inEnd : inStart; std::max the other way.
                const __m256 sector = narrow ? _mm256_min_ps(inEnd, inStart) : _mm256_max_ps(inEnd, inStart);
                c = _mm256_mul_ps(radial, sector);
            }
            // RingCoverage gives 0 where the band does not reach.
            c = _mm256_blendv_ps(c, zero, _mm256_cmp_ps(radial, zero, _CMP_LE_OQ));
        }
        // Covered: alpha from the coverage, each colour channel times it.
        const __m256i a = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(c, f255), half));
        const __m256i aa = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i colour = _mm256_or_si256(_mm256_slli_epi32(a, 24), _mm256_or_si256(rgbv, _mm256_slli_epi32(gv, 8)));
        const __m256i covered = _mm256_or_si256(_mm256_and_si256(MulChannels(colour, aa, aa), _mm256_set1_epi32(0x00FFFFFF)),
                                                _mm256_slli_epi32(a, 24));
        const __m256i drawn = _mm256_castps_si256(_mm256_cmp_ps(c, zero, _CMP_GT_OQ));
        _mm256_store_si256(reinterpret_cast<__m256i*>(pixels), _mm256_and_si256(covered, drawn));
        for (int r = 0; r < n; ++r) base[static_cast<std::size_t>(r) * w + static_cast<std::size_t>(i)] = pixels[r];
    }
}

// Covered for eight rows of coverages `c` (lanes), stored down column i of rows [0, n) from `base`.
CR_AVX2 inline void StoreCoveredColumn(__m256 c, __m256i rgbv, __m256i gv, std::uint32_t* base, std::size_t w, int i, int n) {
    const __m256 half = _mm256_set1_ps(0.5f), f255 = _mm256_set1_ps(255.0f);
    const __m256i a = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(c, f255), half));
    const __m256i aa = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    const __m256i colour = _mm256_or_si256(_mm256_slli_epi32(a, 24), _mm256_or_si256(rgbv, _mm256_slli_epi32(gv, 8)));
    const __m256i covered = _mm256_or_si256(_mm256_and_si256(MulChannels(colour, aa, aa), _mm256_set1_epi32(0x00FFFFFF)),
                                            _mm256_slli_epi32(a, 24));
    const __m256i drawn = _mm256_castps_si256(_mm256_cmp_ps(c, _mm256_setzero_ps(), _CMP_GT_OQ));
    alignas(32) std::uint32_t pixels[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(pixels), _mm256_and_si256(covered, drawn));
    for (int r = 0; r < n; ++r) base[static_cast<std::size_t>(r) * w + static_cast<std::size_t>(i)] = pixels[r];
}

// PanelCoverage and Covered for eight rows at once, one lane a row, column by column, stepping the
// local points as ForEachPixel does, so the pixels are StampCovered's bit for bit. Buttons and the
// menus' panels are most of what the first frame paints. Rows [j0, j0 + n), n <= 8.
CR_AVX2 void CoverPanelRowsAvx2(const Panel& panel, const Inverse& inv, float pixel, std::uint32_t rgb, Stamp& out,
                                int j0, int n) {
    __m256 LX, LY;
    FirstPointsOfRows(inv, out, j0, n, LX, LY);
    const __m256 stepX = _mm256_set1_ps(inv.col0.x), stepY = _mm256_set1_ps(inv.col0.y);
    const PanelShape8 shape = PanelShapeOf(panel, pixel);
    const __m256i rgbv = _mm256_set1_epi32(static_cast<int>((rgb & 0xFF) | (rgb >> 16) << 16));
    const __m256i gv = _mm256_set1_epi32(static_cast<int>((rgb >> 8) & 0xFF));
    std::uint32_t* base = out.pixels.data() + static_cast<std::size_t>(j0) * static_cast<std::size_t>(out.width);
    const auto w = static_cast<std::size_t>(out.width);
    for (int i = 0; i < out.width; ++i, LX = _mm256_add_ps(LX, stepX), LY = _mm256_add_ps(LY, stepY))
        StoreCoveredColumn(PanelCoverage8(shape, LX, LY), rgbv, gv, base, w, i, n);
}

#endif  // CR_SIMD_X86

void StampRing(const Ring& ring, const Placement& at, Color color, Stamp& out, Simd simd) {
#ifdef CR_SIMD_X86
    const Inverse inv(at);
    if (simd == Simd::Avx2 && inv.ok && out.width > 0 && out.height > 0) {
        const float pixel = PixelInLocal(at);
        out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
        for (int j = 0; j < out.height; j += 8) CoverRingRowsAvx2(ring, inv, pixel, PackRgb(color), out, j, std::min(8, out.height - j));
        return;
    }
#else
    (void)simd;
#endif
    StampCovered(at, color, out, [&](Vec2 p, float pixel) { return RingCoverage(ring, p, pixel); });
}

void StampPanel(const Panel& panel, const Placement& at, Color color, Stamp& out, Simd simd) {
#ifdef CR_SIMD_X86
    const Inverse inv(at);
    if (simd == Simd::Avx2 && inv.ok && out.width > 0 && out.height > 0) {
        out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
        if (panel.amount <= 0) return;
        const float pixel = PixelInLocal(at);
        for (int j = 0; j < out.height; j += 8) CoverPanelRowsAvx2(panel, inv, pixel, PackRgb(color), out, j, std::min(8, out.height - j));
        return;
    }
#else
    (void)simd;
#endif
    StampCovered(at, color, out, [&](Vec2 p, float pixel) { return PanelCoverage(panel, p, pixel); });
}

}  // namespace cr::soft
