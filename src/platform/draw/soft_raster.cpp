#include "platform/draw/soft_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/draw/soft_blend.h"
#include "platform/draw/soft_pixel_math.h"

namespace cr::soft {

using detail::Clamp01;
using detail::MulByte;

namespace {

// The first and one past the last pixel of a row that are not clear (b == e when none is).
void ClearEnds(const std::uint32_t* p, int n, int& b, int& e, Simd simd) {
    b = 0;
    e = n;
#ifdef CR_SIMD_X86
    if (simd == Simd::Avx2) return detail::ClearEndsAvx2(p, n, b, e);
#else
    (void)simd;
#endif
    while (b < e && p[b] == 0) ++b;
    while (e > b && p[e - 1] == 0) --e;
}

// The longest run of opaque pixels in [b, e) of a row, into r.
void LongestOpaqueRun(const std::uint32_t* p, Stamp::Row& r, Simd simd) {
#ifdef CR_SIMD_X86
    if (simd == Simd::Avx2) return detail::LongestOpaqueRunAvx2(p, r);
#else
    (void)simd;
#endif
    for (int i = r.begin; i < r.end;) {
        if (p[i] < 0xFF000000u) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < r.end && p[j] >= 0xFF000000u) ++j;
        if (j - i > r.opaqueEnd - r.opaqueBegin) {
            r.opaqueBegin = i;
            r.opaqueEnd = j;
        }
        i = j;
    }
}

}  // namespace

void Stamp::Seal(Simd simd) {
    // A wide clear border (every stamp has a pixel of margin for soft edges, a turned picture the
    // corners of its box) is cut away, so the stamp takes less memory; rows skip what is left of it.
    const auto w0 = static_cast<std::size_t>(width);
    rows.resize(static_cast<std::size_t>(std::max(height, 0)));
    int x0 = width, x1 = 0, y0 = height, y1 = -1;
    for (int y = 0; y < height; ++y) {
        int b, e;
        ClearEnds(&pixels[static_cast<std::size_t>(y) * w0], width, b, e, simd);
        rows[static_cast<std::size_t>(y)] = {b, e, 0, 0};
        if (b == e) continue;
        x0 = std::min(x0, b);
        x1 = std::max(x1, e);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (y1 < 0) {
        width = height = 0;
        pixels.clear();
        rows.clear();
        opaque = false;
        return;
    }
    int w = x1 - x0, h = y1 - y0 + 1;
    // A thin clear border stays: its rows and columns cost nothing to put down (the rows skip them),
    // and moving every pixel to cut it would cost as much as putting the stamp down once.
    const std::size_t kept = static_cast<std::size_t>(w) * static_cast<std::size_t>(h), all = w0 * static_cast<std::size_t>(height);
    if (kept * 4 > all * 3) {
        x0 = y0 = 0;
        w = width;
        h = height;
    }
    if (w != width || h != height) {
        for (int y = 0; y < h; ++y)
            std::copy_n(&pixels[static_cast<std::size_t>(y + y0) * w0 + static_cast<std::size_t>(x0)], w,
                        &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)]);
        pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        std::copy_n(rows.begin() + y0, h, rows.begin());
        rows.resize(static_cast<std::size_t>(h));
        x += x0;
        y += y0;
        width = w;
        height = h;
    }
    opaque = true;
    for (int y = 0; y < h; ++y) {
        Row& r = rows[static_cast<std::size_t>(y)];
        if (r.begin < r.end) {
            r.begin -= x0;
            r.end -= x0;
        } else {
            r.begin = r.end = 0;
        }
        LongestOpaqueRun(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], r, simd);
        opaque = opaque && r.opaqueBegin == 0 && r.opaqueEnd == w;
    }
}

#ifdef CR_SIMD_X86
namespace {

// A row of PictureOf eight pixels a step: red and blue swap places and every colour byte is times the
// alpha (MulByte, as one by one); what is left over goes one by one.
CR_AVX2 int PremultiplyRowAvx2(const std::uint8_t* in, int n, std::uint32_t* row) {
    const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15,  //
                                          2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m256i opaqueHigh = _mm256_set1_epi32(255 << 16);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i rgba = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + static_cast<std::size_t>(x) * 4));
        const __m256i bgra = _mm256_shuffle_epi8(rgba, swap);
        const __m256i a = _mm256_srli_epi32(rgba, 24);
        // Blue and red times alpha; green times alpha and alpha times 255 / 255, which keeps it.
        const __m256i p = detail::MulChannels(bgra, _mm256_or_si256(a, _mm256_slli_epi32(a, 16)), _mm256_or_si256(a, opaqueHigh));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), p);
    }
    return x;
}

// TintAlphas eight pixels a step: the opaque colour's four channels times each alpha (255 times it is
// the alpha itself). Returns how many pixels it did.
CR_AVX2 int TintAlphasAvx2(const std::uint32_t* in, int n, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t* out) {
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(0xFFu << 24 | r << 16 | g << 8 | b));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i a = _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)), 24);
        const __m256i aa = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i p = detail::MulChannels(colour, aa, aa);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), p);
    }
    return i;
}

// HalfOf's means for `n` whole pairs of columns of two rows, eight means a step, each channel summed in
// a 16-bit lane with the same rounding. Returns how many it did.
CR_AVX2 int HalveRowsAvx2(const std::uint32_t* a, const std::uint32_t* b, int n, std::uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256(), two = _mm256_set1_epi16(2);
    // Four means from eight pixels of each row: lane 0 the first two, lane 1 the next two.
    auto four = [&](const std::uint32_t* pa, const std::uint32_t* pb) CR_AVX2 {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pa));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pb));
        const __m256i lo = _mm256_add_epi16(_mm256_unpacklo_epi8(va, zero), _mm256_unpacklo_epi8(vb, zero));
        const __m256i hi = _mm256_add_epi16(_mm256_unpackhi_epi8(va, zero), _mm256_unpackhi_epi8(vb, zero));
        // Each 128-bit half holds two pixels' channels: add the second pixel's onto the first's.
        const __m256i sumLo = _mm256_add_epi16(lo, _mm256_shuffle_epi32(lo, _MM_SHUFFLE(1, 0, 3, 2)));
        const __m256i sumHi = _mm256_add_epi16(hi, _mm256_shuffle_epi32(hi, _MM_SHUFFLE(1, 0, 3, 2)));
        return _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(sumLo, sumHi), two), 2);
    };
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const auto i = static_cast<std::size_t>(2 * x);
        const __m256i first = four(a + i, b + i), second = four(a + i + 8, b + i + 8);
        // Bytes of means 0, 1, 4, 5 | 2, 3, 6, 7: put in order.
        const __m256i packed = _mm256_packus_epi16(first, second);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
    }
    return x;
}

}  // namespace
#endif

void TintAlphas(const std::uint32_t* in, int n, std::uint32_t rgb, std::uint32_t* out, Simd simd) {
    const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    int i = 0;
#ifdef CR_SIMD_X86
    if (simd == Simd::Avx2) i = TintAlphasAvx2(in, n, r, g, b, out);
#else
    (void)simd;
#endif
    for (; i < n; ++i) {
        const std::uint32_t a = in[i] >> 24;
        out[i] = a << 24 | MulByte(r, a) << 16 | MulByte(g, a) << 8 | MulByte(b, a);
    }
}

void PictureOf(const Image& image, Picture& out, Simd simd) {
    out.width = image.Width();
    out.height = image.Height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        std::uint32_t* row = &out.pixels[static_cast<std::size_t>(out.height - 1 - y) * static_cast<std::size_t>(out.width)];
        int from = 0;
#ifdef CR_SIMD_X86
        if (simd == Simd::Avx2 && out.width > 0) from = PremultiplyRowAvx2(image.Pixel(0, y), out.width, row);
#else
        (void)simd;
#endif
        for (int x = from; x < out.width; ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            const std::uint32_t a = p[3];
            row[x] = a << 24 | MulByte(p[0], a) << 16 | MulByte(p[1], a) << 8 | MulByte(p[2], a);
        }
    }
}

void HalfOf(const Picture& in, Picture& out, Simd simd) {
    out.width = std::max(1, (in.width + 1) / 2);
    out.height = std::max(1, (in.height + 1) / 2);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    auto at = [&](int x, int y) {
        x = std::min(x, in.width - 1);
        y = std::min(y, in.height - 1);
        return in.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(in.width) + static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < out.height; ++y) {
        int from = 0;
#ifdef CR_SIMD_X86
        // Rows with a row below them; the last column of an odd width is left to the plain loop.
        if (simd == Simd::Avx2 && 2 * y + 1 < in.height)
            from = HalveRowsAvx2(&in.pixels[static_cast<std::size_t>(2 * y) * static_cast<std::size_t>(in.width)],
                                 &in.pixels[static_cast<std::size_t>(2 * y + 1) * static_cast<std::size_t>(in.width)], in.width / 2,
                                 &out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width)]);
#else
        (void)simd;
#endif
        for (int x = from; x < out.width; ++x) {
            const std::uint32_t p[4] = {at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1),
                                        at(2 * x + 1, 2 * y + 1)};
            std::uint32_t sum[4] = {2, 2, 2, 2};  // rounds the mean
            for (std::uint32_t q : p)
                for (int c = 0; c < 4; ++c) sum[c] += (q >> (8 * c)) & 0xFF;
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] =
                (sum[3] / 4) << 24 | (sum[2] / 4) << 16 | (sum[1] / 4) << 8 | (sum[0] / 4);
        }
    }
}

void StampBounds(const Placement& at, Stamp& out) {
    const Rect& l = at.local;
    const Vec2 corners[4] = {{l.x, l.y}, {l.x + l.w, l.y}, {l.x + l.w, l.y + l.h}, {l.x, l.y + l.h}};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vec2 c : corners) {
        const Vec2 s = at.axisX * c.x + at.axisY * c.y;
        minX = std::min(minX, s.x);
        minY = std::min(minY, s.y);
        maxX = std::max(maxX, s.x);
        maxY = std::max(maxY, s.y);
    }
    // Bounded so a wild transform cannot ask for a stamp larger than any screen.
    constexpr float LIMIT = 16384;
    minX = std::clamp(minX, -LIMIT, LIMIT);
    minY = std::clamp(minY, -LIMIT, LIMIT);
    maxX = std::clamp(maxX, -LIMIT, LIMIT);
    maxY = std::clamp(maxY, -LIMIT, LIMIT);
    out.x = static_cast<int>(std::floor(minX)) - 1;
    out.y = static_cast<int>(std::floor(minY)) - 1;
    out.width = static_cast<int>(std::ceil(maxX)) + 1 - out.x;
    out.height = static_cast<int>(std::ceil(maxY)) + 1 - out.y;
}

PixelRect Footprint(const Stamp& stamp, int ax, int ay, const Canvas& canvas) {
    const int left = ax + stamp.x, top = ay + stamp.y;
    return PixelRect{left, top, left + stamp.width, top + stamp.height}.Within({0, 0, canvas.width, canvas.height});
}

namespace {

// Puts the stamp's rows within `clip` down; with `fill`, first clears what the stamp does not cover
// opaquely (every pixel of `clip`, the rows beside the stamp included).
void PutRows(const Stamp& stamp, int ax, int ay, int alpha, Canvas& canvas, const PixelRect& area,
             const std::uint32_t* fill) {
    const PixelRect clip = area.Within({0, 0, canvas.width, canvas.height});
    if (clip.Empty()) return;
    const auto k = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
    const int left = ax + stamp.x, top = ay + stamp.y;
    const bool drawn = k > 0 && !stamp.pixels.empty();
    const PixelRect on = drawn ? Footprint(stamp, ax, ay, canvas).Within(clip) : PixelRect{};
    auto row = [&](int y) { return canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride; };
    auto clear = [&](std::uint32_t* r, int from, int to) {
        if (from < to) std::fill(r + from, r + to, *fill & 0x00FFFFFFu);
    };
    if (fill) {
        // Rows of the clip above and below the stamp.
        for (int y = clip.y0; y < clip.y1; ++y)
            if (on.Empty() || y < on.y0 || y >= on.y1) clear(row(y), clip.x0, clip.x1);
    }
    if (on.Empty()) return;
    const bool whole = stamp.rows.size() != static_cast<std::size_t>(stamp.height);
    for (int y = on.y0; y < on.y1; ++y) {
        const int j = y - top;
        const std::uint32_t* line = &stamp.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(stamp.width)];
        auto src = [&](int x) { return line + (x - left); };
        std::uint32_t* dst = row(y);
        // In frame columns: the row's pixels that are not clear, and the opaque run within them.
        int b = left, e = left + stamp.width, ob = 0, oe = 0;
        if (whole) {
            if (stamp.opaque) {
                ob = b;
                oe = e;
            }
        } else {
            const Stamp::Row& r = stamp.rows[static_cast<std::size_t>(j)];
            b = left + r.begin;
            e = left + r.end;
            ob = left + r.opaqueBegin;
            oe = left + r.opaqueEnd;
        }
        b = std::max(b, clip.x0);
        e = std::min(e, clip.x1);
        if (b >= e) {
            if (fill) clear(dst, clip.x0, clip.x1);
            continue;
        }
        // Only at full strength is an opaque pixel a copy.
        if (k != 255) ob = oe = e;
        ob = std::clamp(ob, b, e);
        oe = std::clamp(oe, ob, e);
        if (ob == oe) ob = oe = e;
        if (fill) {
            clear(dst, clip.x0, ob);
            clear(dst, oe, clip.x1);
        }
        BlendRow(src(b), dst + b, static_cast<std::size_t>(ob - b), k);
        std::copy(src(ob), src(oe), dst + ob);
        BlendRow(src(oe), dst + oe, static_cast<std::size_t>(e - oe), k);
    }
}

}  // namespace

void Put(const Stamp& stamp, int ax, int ay, int alpha, Canvas& canvas) {
    Put(stamp, ax, ay, alpha, canvas, {0, 0, canvas.width, canvas.height});
}

void Put(const Stamp& stamp, int ax, int ay, int alpha, Canvas& canvas, const PixelRect& clip) {
    if (alpha <= 0 || stamp.pixels.empty()) return;
    PutRows(stamp, ax, ay, alpha, canvas, clip, nullptr);
}

void PutOnFill(const Stamp& stamp, int ax, int ay, int alpha, std::uint32_t rgb, Canvas& canvas, const PixelRect& clip) {
    PutRows(stamp, ax, ay, alpha, canvas, clip, &rgb);
}

void Fill(Canvas& canvas, std::uint32_t rgb) { Fill(canvas, rgb, {0, 0, canvas.width, canvas.height}); }

void Fill(Canvas& canvas, std::uint32_t rgb, const PixelRect& area) {
    const PixelRect clip = area.Within({0, 0, canvas.width, canvas.height});
    for (int y = clip.y0; y < clip.y1; ++y) {
        std::uint32_t* row = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride;
        std::fill(row + clip.x0, row + clip.x1, rgb & 0x00FFFFFFu);
    }
}

std::uint32_t PackRgb(Color c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

int AlphaByte(float a) { return static_cast<int>(Clamp01(a) * 255.0f + 0.5f); }

}  // namespace cr::soft
