#pragma once
// What the CPU painter's stamp makers share: byte arithmetic on packed pixels, the inverse of a
// placement, coverage of edges and sectors, and bilinear sampling. Only the draw/ sources include it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/draw/soft_raster.h"

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#include <immintrin.h>
#endif

namespace cr::soft::detail {

constexpr std::uint32_t RED_BLUE = 0x00FF00FFu;

// a * b / 255, rounded, for bytes.
inline std::uint32_t MulByte(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// (a * (256 - w) + b * w) / 256 for every channel (w in 0..256): exactly a where a and b agree.
inline std::uint32_t Lerp256(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t rb = (((a & RED_BLUE) * (256 - w) + (b & RED_BLUE) * w) >> 8) & RED_BLUE;
    const std::uint32_t ag = (((a >> 8) & RED_BLUE) * (256 - w) + ((b >> 8) & RED_BLUE) * w) & ~RED_BLUE;
    return rb | ag;
}

// Every channel of a packed pixel times k / 255 (k in 0..255).
inline std::uint32_t ScaleByte(std::uint32_t p, std::uint32_t k) {
    std::uint32_t rb = (p & RED_BLUE) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & RED_BLUE)) >> 8) & RED_BLUE;
    std::uint32_t ag = ((p >> 8) & RED_BLUE) * k + 0x00800080u;
    ag = (ag + ((ag >> 8) & RED_BLUE)) & ~RED_BLUE;
    return rb | ag;
}

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The inverse of a placement's axes: screen pixels (from the anchor corner) to local units.
struct Inverse {
    Vec2 col0, col1;  // local = col0 * sx + col1 * sy
    bool ok = false;
    explicit Inverse(const Placement& at) {
        const float det = at.axisX.x * at.axisY.y - at.axisY.x * at.axisX.y;
        if (std::fabs(det) < 1e-12f) return;
        const float k = 1.0f / det;
        col0 = {at.axisY.y * k, -at.axisX.y * k};
        col1 = {-at.axisY.x * k, at.axisX.x * k};
        ok = true;
    }
    Vec2 Apply(float sx, float sy) const { return col0 * sx + col1 * sy; }
};

// Size of a screen pixel in local units (one number: edges fade over it).
inline float PixelInLocal(const Placement& at) {
    const float ax = std::hypot(at.axisX.x, at.axisX.y), ay = std::hypot(at.axisY.x, at.axisY.y);
    const float ppu = std::sqrt(ax * ay);
    return ppu > 0 ? 1.0f / ppu : 1.0f;
}

// A colour's bytes times a coverage, premultiplied.
inline std::uint32_t Covered(std::uint32_t r, std::uint32_t g, std::uint32_t b, float coverage) {
    const std::uint32_t a = static_cast<std::uint32_t>(coverage * 255.0f + 0.5f);
    return a << 24 | MulByte(r, a) << 16 | MulByte(g, a) << 8 | MulByte(b, a);
}

// Coverage of the half-plane on one side of the line along `dir` through the centre: the
// counter-clockwise side when `leftOf`, fading over one pixel centred on the line.
inline float SideCoverage(Vec2 dir, Vec2 p, float pixel, bool leftOf) {
    // Counter-clockwise of the ray is where the cross product dir x p is positive.
    const float cross = dir.x * p.y - dir.y * p.x;
    return Clamp01(0.5f + (leftOf ? cross : -cross) / pixel);
}

inline Vec2 Direction(float deg) {
    const float r = deg * DEG_TO_RAD;
    return {-std::sin(r), std::cos(r)};
}

// Coverage of the sector from `startDeg` counter-clockwise through `span` degrees (0 < span < 360).
inline float SectorCoverage(float startDeg, float span, Vec2 p, float pixel) {
    const float inStart = SideCoverage(Direction(startDeg), p, pixel, true);
    const float inEnd = SideCoverage(Direction(startDeg + span), p, pixel, false);
    // Up to half a turn the sector is where both sides agree; beyond, where either does.
    return span <= 180.0f ? std::min(inStart, inEnd) : std::max(inStart, inEnd);
}

// A ring's span in (0, 360), or 360 for a whole ring, or 0 for none.
inline float SpanOf(const Ring& ring) {
    const float span = ring.endDeg - ring.startDeg;
    if (std::fabs(span) >= 360.0f) return 360.0f;
    const float wrapped = std::fmod(span, 360.0f);
    return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

// The length of (x, y): glibc's hypotf, written out so the vector path below matches it on every
// system (the double sum of exact squares, rounded once by the square root and once to float).
inline float Hypot(float x, float y) {
    return static_cast<float>(std::sqrt(static_cast<double>(x) * static_cast<double>(x) + static_cast<double>(y) * static_cast<double>(y)));
}

// Calls shade(local) for every pixel centre within the stamp's bounds and stores what it returns.
template <typename Shade>
void ForEachPixel(const Placement& at, Stamp& out, Shade&& shade) {
    const Inverse inv(at);
    if (!inv.ok || out.width <= 0 || out.height <= 0) {
        out.width = out.height = 0;
        out.pixels.clear();
        return;
    }
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    for (int j = 0; j < out.height; ++j) {
        const float sy = static_cast<float>(out.y + j) + 0.5f;
        Vec2 local = inv.Apply(static_cast<float>(out.x) + 0.5f, sy);
        std::uint32_t* row = &out.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(out.width)];
        for (int i = 0; i < out.width; ++i) {
            row[i] = shade(local);
            local = local + inv.col0;
        }
    }
}

// Bilinear sampling of a picture's region, clamped to its edge pixels so nothing beside the region
// bleeds in; the region's outline is cut by EdgeCoverage instead, one screen pixel wide whatever the
// magnification.
class Sampler {
public:
    Sampler(const Picture& p, const Rect& region)
        : p_(p),
          x0_(std::clamp(static_cast<int>(std::lround(region.x)), 0, std::max(p.width - 1, 0))),
          y0_(std::clamp(static_cast<int>(std::lround(region.y)), 0, std::max(p.height - 1, 0))),
          x1_(std::clamp(static_cast<int>(std::lround(region.x + region.w)) - 1, x0_, std::max(p.width - 1, 0))),
          y1_(std::clamp(static_cast<int>(std::lround(region.y + region.h)) - 1, y0_, std::max(p.height - 1, 0))) {}

    bool Empty() const { return p_.pixels.empty(); }
    // For the vector path: the picture, and the region's pixels (inclusive) that samples are clamped to.
    const Picture& Source() const { return p_; }
    int Left() const { return x0_; }
    int Top() const { return y0_; }
    int Right() const { return x1_; }
    int Bottom() const { return y1_; }

    // At picture coordinates less half a pixel (so pixel centres are whole), in 16.16 fixed point.
    std::uint32_t At(std::int32_t fx, std::int32_t fy) const {
        const auto wx = static_cast<std::uint32_t>((fx >> 8) & 0xFF);
        const auto wy = static_cast<std::uint32_t>((fy >> 8) & 0xFF);
        const int x = fx >> 16, y = fy >> 16;  // arithmetic shifts: the floor, also below zero
        const int xa = std::clamp(x, x0_, x1_), xb = std::clamp(x + 1, x0_, x1_);
        const int ya = std::clamp(y, y0_, y1_), yb = std::clamp(y + 1, y0_, y1_);
        const std::uint32_t top = Lerp256(Texel(xa, ya), Texel(xb, ya), wx);
        const std::uint32_t bottom = Lerp256(Texel(xa, yb), Texel(xb, yb), wx);
        return Lerp256(top, bottom, wy);
    }

private:
    std::uint32_t Texel(int x, int y) const {
        return p_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p_.width) + static_cast<std::size_t>(x)];
    }
    const Picture& p_;
    int x0_, y0_, x1_, y1_;  // inclusive
};

// How much of a pixel at a local point lies inside the placement's rectangle: each side fades over
// one screen pixel centred on it, however the rectangle is turned or scaled.
class EdgeCoverage {
public:
    explicit EdgeCoverage(const Placement& at) : r_(at.local) {
        const Inverse inv(at);
        // Screen pixels per local unit across lines of constant x (and y).
        const float gx = std::hypot(inv.col0.x, inv.col1.x), gy = std::hypot(inv.col0.y, inv.col1.y);
        kx_ = gx > 0 ? 1.0f / gx : 0.0f;
        ky_ = gy > 0 ? 1.0f / gy : 0.0f;
    }
    // Local units beyond the rectangle where the fade ends, across x and across y.
    float MarginX() const { return kx_ > 0 ? 0.5f / kx_ : 0.0f; }
    float MarginY() const { return ky_ > 0 ? 0.5f / ky_ : 0.0f; }
    // For the vector path: the rectangle, and screen pixels per local unit across x and across y.
    const Rect& Area() const { return r_; }
    float Kx() const { return kx_; }
    float Ky() const { return ky_; }
    float At(Vec2 p) const {
        const float dx = std::min(p.x - r_.x, r_.x + r_.w - p.x) * kx_;
        const float dy = std::min(p.y - r_.y, r_.y + r_.h - p.y) * ky_;
        return Clamp01(0.5f + dx) * Clamp01(0.5f + dy);
    }

private:
    Rect r_;
    float kx_, ky_;
};

// Maps local units onto a region of a picture (x right, y down).
struct RegionMap {
    float u0, v0, du, dv;  // u = u0 + local.x * du, v = v0 + local.y * dv
    RegionMap(const Rect& region, const Rect& local)
        : u0(region.x - local.x * region.w / local.w),
          v0(region.y + (local.y + local.h) * region.h / local.h),
          du(region.w / local.w),
          dv(-region.h / local.h) {}
};

inline std::uint32_t Tinted(std::uint32_t p, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (p & 0xFF000000u) | MulByte((p >> 16) & 0xFF, r) << 16 | MulByte((p >> 8) & 0xFF, g) << 8 |
           MulByte(p & 0xFF, b);
}

// 16.16 fixed point, kept within what the sampler can take (pictures are far smaller).
inline std::int32_t Fixed(float v) { return static_cast<std::int32_t>(std::lround(std::clamp(v, -30000.0f, 30000.0f) * 65536.0f)); }

// Narrows [i0, i1) to the pixels whose coordinate a0 + i * da lies within (lo, hi).
inline void Within(float a0, float da, float lo, float hi, int& i0, int& i1) {
    if (std::fabs(da) < 1e-12f) {
        if (a0 <= lo || a0 >= hi) i1 = i0;
        return;
    }
    float t0 = (lo - a0) / da, t1 = (hi - a0) / da;
    if (t0 > t1) std::swap(t0, t1);
    const float limit = static_cast<float>(i1) + 1;
    i0 = std::max(i0, static_cast<int>(std::floor(std::clamp(t0, -1.0f, limit))));
    i1 = std::min(i1, static_cast<int>(std::ceil(std::clamp(t1, -1.0f, limit))) + 1);
}

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#define CR_SIMD_X86 1
#define CR_AVX2 __attribute__((target("avx2")))

// The helpers above, eight pixels at a time; each gives what its scalar twin gives, bit for bit.

// Clamp01 with its comparisons (so a -0 stays -0).
CR_AVX2 inline __m256 Clamp01x8(__m256 v, __m256 zero, __m256 one) {
    v = _mm256_blendv_ps(v, zero, _mm256_cmp_ps(v, zero, _CMP_LT_OQ));
    return _mm256_blendv_ps(v, one, _mm256_cmp_ps(v, one, _CMP_GT_OQ));
}

CR_AVX2 inline __m128 Hypot4(__m128 x, __m128 y) {
    const __m256d x2 = _mm256_cvtps_pd(x), y2 = _mm256_cvtps_pd(y);
    return _mm256_cvtpd_ps(_mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(x2, x2), _mm256_mul_pd(y2, y2))));
}

CR_AVX2 inline __m256 Hypot8(__m256 x, __m256 y) {
    const __m128 lo = Hypot4(_mm256_castps256_ps128(x), _mm256_castps256_ps128(y));
    const __m128 hi = Hypot4(_mm256_extractf128_ps(x, 1), _mm256_extractf128_ps(y, 1));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
}

CR_AVX2 inline __m256i ClampI(__m256i v, __m256i lo, __m256i hi) { return _mm256_min_epi32(_mm256_max_epi32(v, lo), hi); }

// Lerp256 of packed pixels. The two channels of each half (blue and red, green and alpha) sit in
// 16-bit lanes whose products never carry into each other, so 16-bit arithmetic is the 32-bit one's.
CR_AVX2 inline __m256i Lerp256x8(__m256i a, __m256i b, __m256i w, __m256i w256) {
    const __m256i rbMask = _mm256_set1_epi32(static_cast<int>(RED_BLUE));
    const __m256i wb = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    const __m256i wa0 = _mm256_sub_epi32(w256, w);
    const __m256i wa = _mm256_or_si256(wa0, _mm256_slli_epi32(wa0, 16));
    const __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(a, rbMask), wa),
                                        _mm256_mullo_epi16(_mm256_and_si256(b, rbMask), wb));
    const __m256i ag = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(a, 8), rbMask), wa),
                                        _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(b, 8), rbMask), wb));
    return _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(rb, 8), rbMask),
                           _mm256_andnot_si256(rbMask, ag));
}

// Every channel times a byte / 255, rounded (MulByte): blue and red by the two 16-bit halves of `rb`,
// green and alpha by those of `ga`. Tinted is (b | r << 16, g | 255 << 16); ScaleByte is k in all four.
CR_AVX2 inline __m256i MulBytes16(__m256i x, __m256i y) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

CR_AVX2 inline __m256i MulChannels(__m256i p, __m256i rb, __m256i ga) {
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(RED_BLUE));
    return _mm256_or_si256(MulBytes16(_mm256_and_si256(p, mask), rb),
                           _mm256_slli_epi32(MulBytes16(_mm256_and_si256(_mm256_srli_epi32(p, 8), mask), ga), 8));
}

// The same arithmetic with every channel in a 16-bit lane of its own: eight pixels as two halves, `lo`
// the first two pixels of each 128-bit lane, `hi` the last two (what unpacking bytes with zero gives).
CR_AVX2 inline void Widen(__m256i p, __m256i& lo, __m256i& hi) {
    const __m256i zero = _mm256_setzero_si256();
    lo = _mm256_unpacklo_epi8(p, zero);
    hi = _mm256_unpackhi_epi8(p, zero);
}

// Byte `b` (0..3) of each pixel, in all four of its channels' lanes of the two halves.
CR_AVX2 inline void Spread(__m256i p, int b, __m256i& lo, __m256i& hi) {
    const char z = static_cast<char>(0x80), b0 = static_cast<char>(b), b1 = static_cast<char>(4 + b);
    const char b2 = static_cast<char>(8 + b), b3 = static_cast<char>(12 + b);
    lo = _mm256_shuffle_epi8(p, _mm256_setr_epi8(b0, z, b0, z, b0, z, b0, z, b1, z, b1, z, b1, z, b1, z,  //
                                                 b0, z, b0, z, b0, z, b0, z, b1, z, b1, z, b1, z, b1, z));
    hi = _mm256_shuffle_epi8(p, _mm256_setr_epi8(b2, z, b2, z, b2, z, b2, z, b3, z, b3, z, b3, z, b3, z,  //
                                                 b2, z, b2, z, b2, z, b2, z, b3, z, b3, z, b3, z, b3, z));
}

// Lerp256 of widened channels with w in 0..255 given as w << 7: (a (256 - w) + b w) / 256 rounded down
// is a + floor((b - a) w / 256), the high half of 2 (b - a) x 128 w.
CR_AVX2 inline __m256i Lerp16(__m256i a, __m256i b, __m256i w7) {
    const __m256i d = _mm256_sub_epi16(b, a);
    return _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_add_epi16(d, d), w7));
}

// PanelCoverage for eight points at once, bit for bit: the panel's numbers worked out once, then
// PanelCoverage8 for each eight points.
struct PanelShape8 {
    __m256 straightX, straightY, radius, pixel, fillEdge, dsx, dsy, dex, dey;
    bool whole, radial, narrow;
};

CR_AVX2 inline PanelShape8 PanelShapeOf(const Panel& panel, float pixel) {
    const float hw = panel.width * 0.5f, hh = panel.height * 0.5f;
    const float r = std::clamp(panel.radius, 0.0f, std::min(hw, hh));
    const float span = 360.0f * panel.amount;
    const Vec2 ds = Direction(-span), de = Direction(-span + span);
    // The horizontal fill's edge, summed as PanelCoverage sums it.
    return {_mm256_set1_ps(hw - r), _mm256_set1_ps(hh - r), _mm256_set1_ps(r), _mm256_set1_ps(pixel),
            _mm256_set1_ps(-hw + panel.width * panel.amount), _mm256_set1_ps(ds.x), _mm256_set1_ps(ds.y),
            _mm256_set1_ps(de.x), _mm256_set1_ps(de.y), panel.amount >= 1, panel.radial, span <= 180.0f};
}

// For a panel whose amount is above 0 (none covers nothing).
CR_AVX2 inline __m256 PanelCoverage8(const PanelShape8& k, __m256 LX, __m256 LY) {
    const __m256 half = _mm256_set1_ps(0.5f), zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256 qx = _mm256_sub_ps(_mm256_and_ps(LX, absMask), k.straightX);
    const __m256 qy = _mm256_sub_ps(_mm256_and_ps(LY, absMask), k.straightY);
    // PanelCoverage's four cases: inside both bands, beside a side (either way), and a corner.
    const __m256 xIn = _mm256_cmp_ps(qx, zero, _CMP_LE_OQ), yIn = _mm256_cmp_ps(qy, zero, _CMP_LE_OQ);
    const __m256 xOut = _mm256_cmp_ps(qx, zero, _CMP_GT_OQ), yOut = _mm256_cmp_ps(qy, zero, _CMP_GT_OQ);
    const __m256 besideX = _mm256_and_ps(yIn, xOut), besideY = _mm256_and_ps(xIn, yOut);
    const __m256 corner = _mm256_andnot_ps(_mm256_or_ps(_mm256_and_ps(xIn, yIn), _mm256_or_ps(besideX, besideY)),
                                           _mm256_castsi256_ps(_mm256_set1_epi32(-1)));
    __m256 outside = _mm256_or_ps(_mm256_and_ps(besideX, qx), _mm256_and_ps(besideY, qy));
    if (_mm256_movemask_ps(corner) != 0) {
        // std::max(q, 0) is q < 0 ? 0 : q.
        const __m256 h = Hypot8(_mm256_max_ps(zero, qx), _mm256_max_ps(zero, qy));
        outside = _mm256_blendv_ps(outside, h, corner);
    }
    // outside + std::min(std::max(qx, qy), 0) - r, with the operands in std::max's and std::min's order.
    const __m256 distance = _mm256_sub_ps(_mm256_add_ps(outside, _mm256_min_ps(zero, _mm256_max_ps(qy, qx))), k.radius);
    const __m256 c = Clamp01x8(_mm256_sub_ps(half, _mm256_div_ps(distance, k.pixel)), zero, one);
    if (k.whole) return c;
    __m256 part;
    if (!k.radial) {
        part = Clamp01x8(_mm256_add_ps(half, _mm256_div_ps(_mm256_sub_ps(k.fillEdge, LX), k.pixel)), zero, one);
    } else {
        const __m256 crossS = _mm256_sub_ps(_mm256_mul_ps(k.dsx, LY), _mm256_mul_ps(k.dsy, LX));
        const __m256 crossE = _mm256_sub_ps(_mm256_mul_ps(k.dex, LY), _mm256_mul_ps(k.dey, LX));
        const __m256 inStart = Clamp01x8(_mm256_add_ps(half, _mm256_div_ps(crossS, k.pixel)), zero, one);
        const __m256 inEnd = Clamp01x8(_mm256_add_ps(half, _mm256_div_ps(_mm256_xor_ps(crossE, _mm256_set1_ps(-0.0f)), k.pixel)), zero, one);
        part = k.narrow ? _mm256_min_ps(inEnd, inStart) : _mm256_max_ps(inEnd, inStart);
    }
    // PanelCoverage leaves a coverage of none as it is.
    return _mm256_blendv_ps(_mm256_mul_ps(c, part), c, _mm256_cmp_ps(c, zero, _CMP_LE_OQ));
}

// Stamp::Seal's scans of a row, eight pixels a step.
CR_AVX2 inline void ClearEndsAvx2(const std::uint32_t* p, int n, int& b, int& e) {
    const __m256i zero = _mm256_setzero_si256();
    auto clear = [&](int i) CR_AVX2 {
        return _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)), zero)));
    };
    b = 0;
    for (; b + 8 <= n; b += 8)
        if (const int m = clear(b); m != 0xFF) {
            b += __builtin_ctz(~m & 0xFF);
            break;
        }
    while (b < n && p[b] == 0) ++b;
    e = n;
    for (; e - 8 >= b; e -= 8)
        if (const int m = clear(e - 8); m != 0xFF) {
            e -= __builtin_clz(static_cast<unsigned>(~m & 0xFF)) - 24;
            break;
        }
    while (e > b && p[e - 1] == 0) --e;
}

// The longest run of opaque pixels in [r.begin, r.end), the first of equals; into r.
CR_AVX2 inline void LongestOpaqueRunAvx2(const std::uint32_t* p, Stamp::Row& r) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int runStart = -1;  // the start of the run being walked, or -1
    auto close = [&](int end) {
        if (runStart >= 0 && end - runStart > r.opaqueEnd - r.opaqueBegin) {
            r.opaqueBegin = runStart;
            r.opaqueEnd = end;
        }
        runStart = -1;
    };
    int i = r.begin;
    for (; i + 8 <= r.end; i += 8) {
        const __m256i v = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)), alpha);
        const int m = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, alpha)));
        if (m == 0xFF ? runStart >= 0 : (m == 0 && runStart < 0)) continue;
        // Run by run through the mask's bits (bit k is pixel i + k), rather than pixel by pixel.
        unsigned bits = static_cast<unsigned>(m);
        int k = 0;
        while (k < 8) {
            if (runStart >= 0) {
                const int ones = __builtin_ctz(~bits | 0x100u);  // the open run goes on through these
                k += ones;
                if (k >= 8) break;
                close(i + k);
                bits >>= ones;
            }
            if (bits == 0) break;
            const int zeros = __builtin_ctz(bits);
            k += zeros;
            bits >>= zeros;
            runStart = i + k;
        }
    }
    for (; i < r.end; ++i) {
        if (p[i] >= 0xFF000000u) {
            if (runStart < 0) runStart = i;
        } else {
            close(i);
        }
    }
    close(r.end);
}

#endif

}  // namespace cr::soft::detail
