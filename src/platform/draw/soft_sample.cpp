#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/draw/soft_pixel_math.h"
#include "platform/draw/soft_raster.h"

namespace cr::soft {

using namespace detail;

namespace {

// Where a row of a stamp starts sampling: the pixels [i0, i1) the turned rectangle (and its soft
// outline) reaches, and the local point and picture coordinates of pixel i0.
struct RowStart {
    int i0 = 0, i1 = 0;
    Vec2 local;
    std::int32_t u = 0, v = 0;
};

// Everything SamplePicture works out once for a stamp.
struct SampleSetup {
    const Sampler& sampler;
    const EdgeCoverage& edge;
    const Inverse& inv;
    RegionMap map;
    Vec2 step;
    std::int32_t du, dv;
    std::uint32_t r, g, b;
    bool white;

    RowStart Row(const Stamp& out, const Rect& l, int j) const {
        RowStart s;
        const Vec2 first = inv.Apply(static_cast<float>(out.x) + 0.5f, static_cast<float>(out.y + j) + 0.5f);
        s.i1 = out.width;
        Within(first.x, step.x, l.x - edge.MarginX(), l.x + l.w + edge.MarginX(), s.i0, s.i1);
        Within(first.y, step.y, l.y - edge.MarginY(), l.y + l.h + edge.MarginY(), s.i0, s.i1);
        s.i0 = std::max(s.i0, 0);
        s.i1 = std::min(s.i1, out.width);
        if (s.i0 >= s.i1) return s;
        s.local = first + step * static_cast<float>(s.i0);
        s.u = Fixed(map.u0 + s.local.x * map.du - 0.5f);
        s.v = Fixed(map.v0 + s.local.y * map.dv - 0.5f);
        return s;
    }
};

void SampleRow(const SampleSetup& k, const RowStart& s, std::uint32_t* row) {
    Vec2 local = s.local;
    std::int32_t u = s.u, v = s.v;
    for (int i = s.i0; i < s.i1; ++i, local = local + k.step, u += k.du, v += k.dv) {
        const float c = k.edge.At(local);
        if (c <= 0) continue;
        std::uint32_t p = k.sampler.At(u, v);
        if (p == 0) continue;
        if (!k.white) p = Tinted(p, k.r, k.g, k.b);
        row[i] = c >= 1 ? p : ScaleByte(p, static_cast<std::uint32_t>(c * 255.0f + 0.5f));
    }
}

#ifdef CR_SIMD_X86

// The texels at `index` and the ones after them, for eight lanes: two reads of four pairs each.
CR_AVX2 inline void TexelPairs(const int* texels, __m256i index, __m256i& first, __m256i& second) {
    const auto* pairs = reinterpret_cast<const long long*>(texels);
    const __m256 lo = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(index), 4));
    const __m256 hi = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(index, 1), 4));
    // Lanes 0, 1, 4, 5 and 2, 3, 6, 7 from the shuffle; the permute puts them in order.
    first = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0))), _MM_SHUFFLE(3, 1, 2, 0));
    second = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))), _MM_SHUFFLE(3, 1, 2, 0));
}

// Eight rows at once, one lane a row, column by column: every lane steps its local point exactly as
// SampleRow does (one addition a pixel, from the row's first pixel), so the coverage, the samples
// and the pixels are SampleRow's bit for bit. Rows [j0, j0 + n), n <= 8.
CR_AVX2 void SampleRowsAvx2(const SampleSetup& k, const RowStart* starts, int n, Stamp& out, int j0) {
    alignas(32) int i0s[8], i1s[8];
    alignas(32) float lx0[8], ly0[8];
    alignas(32) std::int32_t ub[8], vb[8];
    int from = out.width, to = 0;
    for (int r = 0; r < 8; ++r) {
        const RowStart s = r < n ? starts[r] : RowStart{};
        const bool any = s.i0 < s.i1;
        i0s[r] = any ? s.i0 : 0;
        i1s[r] = any ? s.i1 : 0;
        lx0[r] = s.local.x;
        ly0[r] = s.local.y;
        // u at column i is u(i0) + (i - i0) du; wrapping 32-bit sums give it exactly.
        ub[r] = static_cast<std::int32_t>(static_cast<std::uint32_t>(s.u) - static_cast<std::uint32_t>(i0s[r]) * static_cast<std::uint32_t>(k.du));
        vb[r] = static_cast<std::int32_t>(static_cast<std::uint32_t>(s.v) - static_cast<std::uint32_t>(i0s[r]) * static_cast<std::uint32_t>(k.dv));
        if (any) {
            from = std::min(from, s.i0);
            to = std::max(to, s.i1);
        }
    }
    std::uint32_t* base = out.pixels.data() + static_cast<std::size_t>(j0) * static_cast<std::size_t>(out.width);
    // The stamp's storage is not cleared beforehand (it may hold an older stamp's pixels): the columns
    // no lane reaches are cleared here, the others written below, each pixel once.
    auto clearOutside = [&](int b, int e) {
        for (int r = 0; r < n; ++r) {
            std::uint32_t* row = base + static_cast<std::size_t>(r) * static_cast<std::size_t>(out.width);
            std::fill(row, row + b, 0u);
            std::fill(row + e, row + out.width, 0u);
        }
    };
    if (from >= to) return clearOutside(0, 0);
    // Blocks of eight columns from `from` on are written whole, up to the stamp's right edge.
    clearOutside(from, std::min(from + (to - from + 7) / 8 * 8, out.width));
    const __m256i I0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(i0s));
    const __m256i I1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(i1s));
    const __m256 LX0 = _mm256_load_ps(lx0), LY0 = _mm256_load_ps(ly0);
    const __m256 stepX = _mm256_set1_ps(k.step.x), stepY = _mm256_set1_ps(k.step.y);
    const Rect& a = k.edge.Area();
    const __m256 rx = _mm256_set1_ps(a.x), rxw = _mm256_set1_ps(a.x + a.w), kx = _mm256_set1_ps(k.edge.Kx());
    const __m256 ry = _mm256_set1_ps(a.y), ryh = _mm256_set1_ps(a.y + a.h), ky = _mm256_set1_ps(k.edge.Ky());
    const __m256 half = _mm256_set1_ps(0.5f), zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    const __m256 f255 = _mm256_set1_ps(255.0f);
    const Sampler& sm = k.sampler;
    const __m256i left = _mm256_set1_epi32(sm.Left()), right = _mm256_set1_epi32(sm.Right());
    const __m256i rightLess1 = _mm256_set1_epi32(sm.Right() - 1);
    const bool pairs = sm.Right() > sm.Left();
    const __m256i top = _mm256_set1_epi32(sm.Top()), bottom = _mm256_set1_epi32(sm.Bottom());
    const __m256i width = _mm256_set1_epi32(sm.Source().width);
    const int* texels = reinterpret_cast<const int*>(sm.Source().pixels.data());
    const __m256i oneI = _mm256_set1_epi32(1);
    // The tint by channel, blue first as in memory; alpha is kept (times 255 / 255).
    const __m256i tint16 = _mm256_set1_epi64x(static_cast<long long>(std::uint64_t{255} << 48 | std::uint64_t{k.r} << 32 |
                                                                     std::uint64_t{k.g} << 16 | std::uint64_t{k.b}));
    __m256i U = _mm256_add_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(ub)), _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(from) * static_cast<std::uint32_t>(k.du))));
    __m256i V = _mm256_add_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(vb)), _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(from) * static_cast<std::uint32_t>(k.dv))));
    const __m256i dU = _mm256_set1_epi32(k.du), dV = _mm256_set1_epi32(k.dv);
    __m256 LX = LX0, LY = LY0;
    // Eight columns at a time go down as eight rows of eight pixels (transposed), not pixel by pixel.
    // Columns where no lane draws are clear, as the stamp already is.
    const __m256i clearI = _mm256_setzero_si256();
    __m256i block[8];
    int blockStart = from, filled = 0;
    auto flush = [&]() CR_AVX2 {
        for (int c = filled; c < 8; ++c) block[c] = clearI;
        const __m256i t0 = _mm256_unpacklo_epi32(block[0], block[1]), t1 = _mm256_unpackhi_epi32(block[0], block[1]);
        const __m256i t2 = _mm256_unpacklo_epi32(block[2], block[3]), t3 = _mm256_unpackhi_epi32(block[2], block[3]);
        const __m256i t4 = _mm256_unpacklo_epi32(block[4], block[5]), t5 = _mm256_unpackhi_epi32(block[4], block[5]);
        const __m256i t6 = _mm256_unpacklo_epi32(block[6], block[7]), t7 = _mm256_unpackhi_epi32(block[6], block[7]);
        const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
        const __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
        const __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
        const __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
        const __m256i rowsOut[8] = {_mm256_permute2x128_si256(u0, u4, 0x20), _mm256_permute2x128_si256(u1, u5, 0x20),
                                    _mm256_permute2x128_si256(u2, u6, 0x20), _mm256_permute2x128_si256(u3, u7, 0x20),
                                    _mm256_permute2x128_si256(u0, u4, 0x31), _mm256_permute2x128_si256(u1, u5, 0x31),
                                    _mm256_permute2x128_si256(u2, u6, 0x31), _mm256_permute2x128_si256(u3, u7, 0x31)};
        const int room = out.width - blockStart;
        const __m256i within = _mm256_cmpgt_epi32(_mm256_set1_epi32(room), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        for (int r = 0; r < n; ++r) {
            auto* dst = reinterpret_cast<__m256i*>(base + static_cast<std::size_t>(r) * static_cast<std::size_t>(out.width) +
                                                   static_cast<std::size_t>(blockStart));
            if (room >= 8) _mm256_storeu_si256(dst, rowsOut[r]);
            else _mm256_maskstore_epi32(reinterpret_cast<int*>(dst), within, rowsOut[r]);
        }
        blockStart += 8;
        filled = 0;
    };
    for (int i = from; i < to; ++i, U = _mm256_add_epi32(U, dU), V = _mm256_add_epi32(V, dV)) {
        const __m256i I = _mm256_set1_epi32(i);
        // A lane's point is its row's first point at its first pixel and one step on at every other.
        const __m256 starting = _mm256_castsi256_ps(_mm256_cmpeq_epi32(I, I0));
        LX = _mm256_blendv_ps(_mm256_add_ps(LX, stepX), LX0, starting);
        LY = _mm256_blendv_ps(_mm256_add_ps(LY, stepY), LY0, starting);
        const __m256i active = _mm256_andnot_si256(_mm256_cmpgt_epi32(I0, I), _mm256_cmpgt_epi32(I1, I));
        if (_mm256_testz_si256(active, active)) {
            block[filled++] = clearI;
            if (filled == 8) flush();
            continue;
        }
        // EdgeCoverage::At.
        const __m256 dx = _mm256_mul_ps(_mm256_min_ps(_mm256_sub_ps(rxw, LX), _mm256_sub_ps(LX, rx)), kx);
        const __m256 dy = _mm256_mul_ps(_mm256_min_ps(_mm256_sub_ps(ryh, LY), _mm256_sub_ps(LY, ry)), ky);
        const __m256 c = _mm256_mul_ps(Clamp01x8(_mm256_add_ps(half, dx), zero, one), Clamp01x8(_mm256_add_ps(half, dy), zero, one));
        // Sampler::At, each channel in a 16-bit lane (Lerp16 is Lerp256 there).
        const __m256i x = _mm256_srai_epi32(U, 16), y = _mm256_srai_epi32(V, 16);
        const __m256i ya = _mm256_mullo_epi32(ClampI(y, top, bottom), width);
        const __m256i yb = _mm256_mullo_epi32(ClampI(_mm256_add_epi32(y, oneI), top, bottom), width);
        __m256i tl, tr, bl, br;
        if (pairs) {
            // Texels x and x + 1 side by side, read as one pair: clamped to the region, the pair starts
            // at most one before its right edge, and the lanes beyond an edge take that edge's texel.
            const __m256i xc = ClampI(x, left, rightLess1);
            const __m256i beyondRight = _mm256_cmpgt_epi32(x, rightLess1), beforeLeft = _mm256_cmpgt_epi32(left, x);
            __m256i a, b;
            TexelPairs(texels, _mm256_add_epi32(ya, xc), a, b);
            tl = _mm256_blendv_epi8(a, b, beyondRight);
            tr = _mm256_blendv_epi8(b, a, beforeLeft);
            TexelPairs(texels, _mm256_add_epi32(yb, xc), a, b);
            bl = _mm256_blendv_epi8(a, b, beyondRight);
            br = _mm256_blendv_epi8(b, a, beforeLeft);
        } else {
            const __m256i xa = ClampI(x, left, right), xb = ClampI(_mm256_add_epi32(x, oneI), left, right);
            tl = _mm256_i32gather_epi32(texels, _mm256_add_epi32(ya, xa), 4);
            tr = _mm256_i32gather_epi32(texels, _mm256_add_epi32(ya, xb), 4);
            bl = _mm256_i32gather_epi32(texels, _mm256_add_epi32(yb, xa), 4);
            br = _mm256_i32gather_epi32(texels, _mm256_add_epi32(yb, xb), 4);
        }
        // The weights are bits 8..15 of the fixed-point coordinates: byte 1.
        __m256i wxL, wxH, wyL, wyH;
        Spread(U, 1, wxL, wxH);
        Spread(V, 1, wyL, wyH);
        wxL = _mm256_slli_epi16(wxL, 7);
        wxH = _mm256_slli_epi16(wxH, 7);
        wyL = _mm256_slli_epi16(wyL, 7);
        wyH = _mm256_slli_epi16(wyH, 7);
        __m256i tlL, tlH, trL, trH, blL, blH, brL, brH;
        Widen(tl, tlL, tlH);
        Widen(tr, trL, trH);
        Widen(bl, blL, blH);
        Widen(br, brL, brH);
        __m256i pL = Lerp16(Lerp16(tlL, trL, wxL), Lerp16(blL, brL, wxL), wyL);
        __m256i pH = Lerp16(Lerp16(tlH, trH, wxH), Lerp16(blH, brH, wxH), wyH);
        if (!k.white) {
            pL = MulBytes16(pL, tint16);
            pH = MulBytes16(pH, tint16);
        }
        // Soft edges: ScaleByte by the coverage as a byte, rounded as SampleRow rounds it (a whole
        // coverage is the byte 255, which leaves every channel as it is, so those lanes need nothing).
        if (_mm256_movemask_ps(_mm256_cmp_ps(c, one, _CMP_GE_OQ)) != 0xFF) {
            const __m256i cb = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(c, f255), half));
            __m256i cL, cH;
            Spread(cb, 0, cL, cH);
            pL = MulBytes16(pL, cL);
            pH = MulBytes16(pH, cH);
        }
        const __m256i p = _mm256_packus_epi16(pL, pH);
        // Nothing where the coverage is none or the lane's row has no pixel here.
        const __m256i drawn = _mm256_and_si256(active, _mm256_castps_si256(_mm256_cmp_ps(c, zero, _CMP_GT_OQ)));
        block[filled++] = _mm256_and_si256(p, drawn);
        if (filled == 8) flush();
    }
    if (filled > 0) flush();
}

// Eight pixels scaled by their coverage as ScaleByte scales one (a whole coverage is the byte 255, which
// leaves every channel as it is: inside an outline there is nothing more to do), cleared where there is none.
CR_AVX2 inline __m256i Covered8(__m256i p, __m256 cov) {
    if (_mm256_movemask_ps(_mm256_cmp_ps(cov, _mm256_set1_ps(1.0f), _CMP_GE_OQ)) == 0xFF) return p;
    const __m256i cb = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(cov, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f)));
    const __m256i kk = _mm256_or_si256(cb, _mm256_slli_epi32(cb, 16));
    const __m256i drawn = _mm256_castps_si256(_mm256_cmp_ps(cov, _mm256_setzero_ps(), _CMP_GT_OQ));
    return _mm256_and_si256(MulChannels(p, kk, kk), drawn);
}

// An upright picture (no turn, any scale or mirror: the screen's x is the picture's u, its y the
// picture's v) has the same columns in every row: the same local x, u, texel pair and weight. Each
// picture row is then blended across once, for every column, and an output row is the blend of two
// such rows: the arithmetic of Sampler::At in the same order, so the same pixels, without its
// per-pixel gathers. The background, stretched over the whole frame, is the biggest stamp the first
// frame makes; the menus' pictures in panels are upright too.
class UprightColumns {
public:
    // Room for `n` columns (kept between stamps, so making one allocates nothing once warm).
    void Reset(int n) {
        n_ = n;
        const auto room = static_cast<std::size_t>(n) + 8;
        for (auto* v : {&xa_, &xb_, &wx_, &ra_, &rb_}) v->resize(room);
        near_.resize(room / 8 + 1);
        lx_.resize(room);
        more_.resize(room);
        for (auto& a : across_) a.resize(room);
        held_[0] = held_[1] = -1;
    }
    // Column c samples picture x `fx` (16.16, less half a pixel), clamped to the sampler's region.
    void Set(const Sampler& sm, int c, std::int32_t fx) {
        const int x = fx >> 16;
        const auto i = static_cast<std::size_t>(c);
        xa_[i] = std::clamp(x, sm.Left(), sm.Right());
        xb_[i] = std::clamp(x + 1, sm.Left(), sm.Right());
        wx_[i] = (fx >> 8) & 0xFF;
    }
    // After every column is Set: where eight columns' texels all lie within eight of a picture row's,
    // that row's eight are read at once and handed to the columns, instead of gathered one by one (a
    // picture magnified twice or more: the background).
    void Group(const Sampler& sm) {
        for (int c = 0; c + 8 <= n_; c += 8) {
            const auto i = static_cast<std::size_t>(c);
            int lo = xa_[i], hi = xb_[i];
            for (std::size_t k = i; k < i + 8; ++k) {
                lo = std::min(lo, std::min(xa_[k], xb_[k]));
                hi = std::max(hi, std::max(xa_[k], xb_[k]));
            }
            const bool fits = hi - lo < 8 && lo + 8 <= sm.Source().width;
            near_[i / 8] = fits ? lo : -1;
            for (std::size_t k = i; k < i + 8; ++k) {
                ra_[k] = xa_[k] - lo;
                rb_[k] = xb_[k] - lo;
            }
        }
    }
    float* LocalX() { return lx_.data(); }
    float* More() { return more_.data(); }  // a number a column of the caller's own

    // Picture row y blended across at every column; two rows are kept, the one asked for is never
    // dropped for the next (an output row's top and bottom are asked for in turn).
    CR_AVX2 const std::uint32_t* Across(const Picture& p, int y) {
        for (int h = 0; h < 2; ++h)
            if (held_[h] == y) return across_[h].data();
        // Rows are asked for in order, up or down the picture: the one further from y goes.
        int h = 0;
        if (held_[0] == -1) h = 0;
        else if (held_[1] == -1) h = 1;
        else if (y > held_[0] && y > held_[1]) h = held_[0] < held_[1] ? 0 : 1;
        else h = held_[0] > held_[1] ? 0 : 1;
        held_[h] = y;
        std::uint32_t* dst = across_[h].data();
        const std::uint32_t* src = p.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width);
        const int* srcI = reinterpret_cast<const int*>(src);
        const __m256i w256 = _mm256_set1_epi32(256);
        int c = 0;
        for (; c + 8 <= n_; c += 8) {
            const auto i = static_cast<std::size_t>(c);
            __m256i a, b;
            if (const int lo = near_[i / 8]; lo >= 0) {
                const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + lo));
                a = _mm256_permutevar8x32_epi32(texels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&ra_[i])));
                b = _mm256_permutevar8x32_epi32(texels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&rb_[i])));
            } else {
                a = _mm256_i32gather_epi32(srcI, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&xa_[i])), 4);
                b = _mm256_i32gather_epi32(srcI, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&xb_[i])), 4);
            }
            const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&wx_[i]));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + c), Lerp256x8(a, b, w, w256));
        }
        for (; c < n_; ++c) {
            const auto i = static_cast<std::size_t>(c);
            dst[c] = Lerp256(src[xa_[i]], src[xb_[i]], static_cast<std::uint32_t>(wx_[i]));
        }
        return dst;
    }

private:
    int n_ = 0;
    std::vector<std::int32_t> xa_, xb_, wx_;
    std::vector<std::int32_t> ra_, rb_;  // xa_ and xb_ less their group's first texel
    std::vector<int> near_;              // each group of eight columns' first texel, or -1 to gather
    std::vector<float> lx_, more_;
    std::vector<std::uint32_t> across_[2];
    int held_[2] = {-1, -1};
};

UprightColumns& Columns() {
    thread_local UprightColumns columns;
    return columns;
}

// The picture's rows y and y + 1 (clamped to the sampler's region) for v in 16.16, and the weight.
struct UprightRow {
    int ya, yb;
    std::uint32_t wy;
    UprightRow(const Sampler& sm, std::int32_t v)
        : ya(std::clamp(v >> 16, sm.Top(), sm.Bottom())),
          yb(std::clamp((v >> 16) + 1, sm.Top(), sm.Bottom())),
          wy(static_cast<std::uint32_t>((v >> 8) & 0xFF)) {}
};

// SamplePicture for an upright placement. False when the rows do not share their columns.
CR_AVX2 bool SampleUprightAvx2(const SampleSetup& k, const Rect& l, Stamp& out) {
    if (k.step.y != 0 || k.inv.col1.x != 0 || k.dv != 0) return false;
    // Every row that draws starts where the first one does.
    RowStart first;
    bool found = false;
    for (int j = 0; j < out.height; ++j) {
        const RowStart s = k.Row(out, l, j);
        if (s.i0 >= s.i1) continue;
        if (!found) {
            first = s;
            found = true;
        } else if (s.i0 != first.i0 || s.i1 != first.i1 || s.u != first.u || s.local.x != first.local.x) {
            return false;
        }
    }
    // The stamp may be an older one's storage: every pixel is written, clear where nothing draws.
    std::uint32_t* const pixels = out.pixels.data();
    const auto width = static_cast<std::size_t>(out.width);
    const auto clearRow = [&](int j, int from, int to) {
        std::fill(pixels + static_cast<std::size_t>(j) * width + static_cast<std::size_t>(from),
                  pixels + static_cast<std::size_t>(j) * width + static_cast<std::size_t>(to), 0u);
    };
    if (!found) {  // nothing reaches the stamp
        std::fill(out.pixels.begin(), out.pixels.end(), 0u);
        return true;
    }
    const Sampler& sm = k.sampler;
    const int i0 = first.i0, n = first.i1 - first.i0;
    UprightColumns& cols = Columns();
    cols.Reset(n);
    float* cx = cols.More();  // the coverage across
    const Rect& area = k.edge.Area();
    {
        float lx = first.local.x;
        std::uint32_t u = static_cast<std::uint32_t>(first.u);
        for (int c = 0; c < n; ++c, lx += k.step.x, u += static_cast<std::uint32_t>(k.du)) {
            cols.Set(sm, c, static_cast<std::int32_t>(u));
            cx[c] = Clamp01(0.5f + std::min(lx - area.x, area.x + area.w - lx) * k.edge.Kx());
        }
        cols.Group(sm);
    }
    const __m256i w256 = _mm256_set1_epi32(256);
    const __m256i rb = _mm256_set1_epi32(static_cast<int>(k.r << 16 | k.b)), ga = _mm256_set1_epi32(static_cast<int>(255u << 16 | k.g));
    for (int j = 0; j < out.height; ++j) {
        const RowStart s = k.Row(out, l, j);
        const float cy = Clamp01(0.5f + std::min(s.local.y - area.y, area.y + area.h - s.local.y) * k.edge.Ky());
        // The row's coverage is cx * cy: with no cy, none anywhere.
        if (s.i0 >= s.i1 || !(cy > 0)) {
            clearRow(j, 0, out.width);
            continue;
        }
        clearRow(j, 0, i0);
        clearRow(j, i0 + n, out.width);
        const UprightRow at(sm, s.v);
        const std::uint32_t* top = cols.Across(sm.Source(), at.ya);
        const std::uint32_t* bottom = cols.Across(sm.Source(), at.yb);
        std::uint32_t* row = &out.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(i0)];
        const __m256 CY = _mm256_set1_ps(cy);
        const __m256i W = _mm256_set1_epi32(static_cast<int>(at.wy));
        int c = 0;
        for (; c + 8 <= n; c += 8) {
            __m256i p = Lerp256x8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + c)),
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + c)), W, w256);
            if (!k.white) p = MulChannels(p, rb, ga);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + c), Covered8(p, _mm256_mul_ps(_mm256_loadu_ps(cx + c), CY)));
        }
        for (; c < n; ++c) {
            const float cov = cx[c] * cy;
            std::uint32_t p = cov > 0 ? Lerp256(top[c], bottom[c], at.wy) : 0;
            if (p != 0 && !k.white) p = Tinted(p, k.r, k.g, k.b);
            row[c] = p == 0 || cov >= 1 ? p : ScaleByte(p, static_cast<std::uint32_t>(cov * 255.0f + 0.5f));
        }
    }
    return true;
}

// StampPicturePanel for an upright placement, the panel's coverage eight columns a step. False when
// the placement is not upright.
CR_AVX2 bool PicturePanelUprightAvx2(const Sampler& sm, const RegionMap& map, const Panel& panel, const Placement& at,
                                     float pixel, std::uint32_t rgb, Stamp& out) {
    const Inverse inv(at);
    if (!inv.ok || inv.col0.y != 0 || inv.col1.x != 0 || panel.amount <= 0 || out.width <= 0 || out.height <= 0) return false;
    // ForEachPixel's first point of each row; the rows share its x when upright.
    const auto firstOf = [&](int j) { return inv.Apply(static_cast<float>(out.x) + 0.5f, static_cast<float>(out.y + j) + 0.5f); };
    const float x0 = firstOf(0).x;
    for (int j = 1; j < out.height; ++j)
        if (firstOf(j).x != x0) return false;
    const int n = out.width;
    UprightColumns& cols = Columns();
    cols.Reset(n);
    float* lx = cols.LocalX();
    {
        Vec2 local{x0, 0};
        for (int c = 0; c < n; ++c, local = local + inv.col0) {
            lx[c] = local.x;
            cols.Set(sm, c, Fixed(map.u0 + local.x * map.du - 0.5f));
        }
        cols.Group(sm);
    }
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    const std::uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    const PanelShape8 shape = PanelShapeOf(panel, pixel);
    const __m256i w256 = _mm256_set1_epi32(256);
    const __m256i rb = _mm256_set1_epi32(static_cast<int>(r << 16 | b)), ga = _mm256_set1_epi32(static_cast<int>(255u << 16 | g));
    const __m256 zero = _mm256_setzero_ps();
    for (int j = 0; j < out.height; ++j) {
        const float ly = firstOf(j).y;
        const UprightRow row(sm, Fixed(map.v0 + ly * map.dv - 0.5f));
        const std::uint32_t* top = cols.Across(sm.Source(), row.ya);
        const std::uint32_t* bottom = cols.Across(sm.Source(), row.yb);
        std::uint32_t* dst = &out.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(n)];
        const __m256 LY = _mm256_set1_ps(ly);
        const __m256i W = _mm256_set1_epi32(static_cast<int>(row.wy));
        int c = 0;
        for (; c + 8 <= n; c += 8) {
            const __m256 cov = PanelCoverage8(shape, _mm256_loadu_ps(lx + c), LY);
            const __m256i drawn = _mm256_castps_si256(_mm256_cmp_ps(cov, zero, _CMP_GT_OQ));
            if (_mm256_testz_si256(drawn, drawn)) continue;
            __m256i p = Lerp256x8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + c)),
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + c)), W, w256);
            p = MulChannels(p, rb, ga);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + c), Covered8(p, cov));
        }
        for (; c < n; ++c) {
            const float cov = PanelCoverage(panel, {lx[c], ly}, pixel);
            if (cov <= 0) continue;
            std::uint32_t p = Lerp256(top[c], bottom[c], row.wy);
            if (p == 0) continue;
            p = Tinted(p, r, g, b);
            dst[c] = cov >= 1 ? p : ScaleByte(p, static_cast<std::uint32_t>(cov * 255.0f + 0.5f));
        }
    }
    return true;
}

#endif  // CR_SIMD_X86

}  // namespace

void SamplePicture(const Picture& picture, const Rect& region, const Placement& at, Color tint, Stamp& out, Simd simd) {
    const Sampler sampler(picture, region);
    const std::uint32_t rgb = PackRgb(tint);
    const EdgeCoverage edge(at);
    const Inverse inv(at);
    if (sampler.Empty() || !inv.ok || out.width <= 0 || out.height <= 0)
        return ForEachPixel(at, out, [](Vec2) { return 0u; });
    const std::size_t all = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
#ifdef CR_SIMD_X86
    const bool eightRows = simd == Simd::Avx2;
#else
    const bool eightRows = false;
#endif
    // The eight-row path writes every pixel itself.
    if (eightRows) out.pixels.resize(all);
    else out.pixels.assign(all, 0);
    // Row by row, only over the pixels the turned rectangle reaches, stepping the picture
    // coordinates in fixed point: this is what runs for every segment while the ring turns.
    const RegionMap map(region, at.local);
    const Vec2 step = inv.col0;
    const SampleSetup k{sampler, edge, inv, map, step, Fixed(step.x * map.du), Fixed(step.y * map.dv),
                        rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, rgb == 0x00FFFFFFu};
    int j = 0;
#ifdef CR_SIMD_X86
    if (eightRows && SampleUprightAvx2(k, at.local, out)) return;
    if (eightRows) {
        RowStart starts[8];
        for (; j < out.height; j += 8) {
            const int n = std::min(8, out.height - j);
            for (int r = 0; r < n; ++r) starts[r] = k.Row(out, at.local, j + r);
            SampleRowsAvx2(k, starts, n, out, j);
        }
    }
#else
    (void)simd;
#endif
    for (; j < out.height; ++j)
        SampleRow(k, k.Row(out, at.local, j), &out.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(out.width)]);
}

void StampPicturePanel(const Picture& picture, const Rect& region, const Panel& panel, const Placement& at,
                       Color tint, Stamp& out, Simd simd) {
    const float pixel = PixelInLocal(at);
    const Sampler sampler(picture, region);
    const RegionMap map(region, at.local);
    const std::uint32_t rgb = PackRgb(tint);
    const std::uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // The panel is the picture's rectangle, so its coverage also cuts the picture's outline.
    if (sampler.Empty()) return ForEachPixel(at, out, [](Vec2) { return 0u; });
#ifdef CR_SIMD_X86
    if (simd == Simd::Avx2 && PicturePanelUprightAvx2(sampler, map, panel, at, pixel, rgb, out)) return;
#else
    (void)simd;
#endif
    ForEachPixel(at, out, [&](Vec2 local) {
        const float c = PanelCoverage(panel, local, pixel);
        if (c <= 0) return 0u;
        std::uint32_t p = sampler.At(Fixed(map.u0 + local.x * map.du - 0.5f), Fixed(map.v0 + local.y * map.dv - 0.5f));
        if (p == 0) return 0u;
        p = Tinted(p, r, g, b);
        return c >= 1 ? p : ScaleByte(p, static_cast<std::uint32_t>(c * 255.0f + 0.5f));
    });
}

}  // namespace cr::soft
