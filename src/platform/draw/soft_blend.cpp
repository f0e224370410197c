#include "platform/draw/soft_blend.h"

#include <cstdint>

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#include <immintrin.h>
#define CR_BLEND_X86 1
#endif

namespace cr::soft {
namespace {

// a * b / 255 rounded, for a * b up to 255 * 255; the same sum in 16-bit lanes below.
inline std::uint32_t Div255(std::uint32_t t) {
    t += 128;
    return (t + (t >> 8)) >> 8;
}

// Channel by channel, exactly what the vector paths do lane by lane (the sum is at most 510; the byte
// kept is its low eight bits, which for premultiplied pixels is the whole sum).
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d, std::uint32_t k) {
    std::uint32_t c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = (s >> (8 * i)) & 0xFF;
        if (k != 255) c[i] = Div255(c[i] * k);
    }
    const std::uint32_t keep = 255 - c[3];
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= ((c[i] + Div255(((d >> (8 * i)) & 0xFF) * keep)) & 0xFF) << (8 * i);
    return out;
}

void BlendScalar(const std::uint32_t* src, std::uint32_t* dst, std::size_t n, std::uint32_t k) {
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t s = src[i];
        // A clear pixel leaves the frame as it is and an opaque one replaces it: the sum says the same.
        if (s == 0) continue;
        dst[i] = k == 255 && s >= 0xFF000000u ? s : Over(s, dst[i], k);
    }
}

#ifdef CR_BLEND_X86

inline __m128i Div255x8(__m128i t) {
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels in 16-bit lanes.
inline __m128i Over16(__m128i s, __m128i d, __m128i k, bool scaled) {
    if (scaled) s = Div255x8(_mm_mullo_epi16(s, k));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i out = _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
    return _mm_and_si128(out, _mm_set1_epi16(0xFF));
}

void BlendSse2(const std::uint32_t* src, std::uint32_t* dst, std::size_t n, std::uint32_t k) {
    const __m128i zero = _mm_setzero_si128(), kv = _mm_set1_epi16(static_cast<short>(k));
    const __m128i noAlpha = _mm_set1_epi32(0x00FFFFFF), all = _mm_set1_epi32(-1);
    const bool scaled = k != 255;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        if (!scaled && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(s, noAlpha), all)) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i lo = Over16(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), kv, scaled);
        const __m128i hi = Over16(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), kv, scaled);
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
    BlendScalar(src + i, dst + i, n - i, k);
}

#define CR_AVX2 __attribute__((target("avx2")))

// t / 255 rounded, for t up to 255 * 255, in each 16-bit lane: (t + 128) * 257 >> 16 is exactly the
// scalar (u + (u >> 8)) >> 8 of u = t + 128 (the two floors differ only past a multiple of 256 that
// u's low byte cannot reach), one multiply instead of two shifts and an add.
CR_AVX2 inline __m256i Div255x16(__m256i t) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Every channel of eight pixels times `by` / 255, rounded. Each pixel's channels are worked in the two
// 16-bit lanes of its own 32 bits, blue and red in one pass, green and alpha in the other, instead of
// unpacking the pixels to 16 bits and packing them back.
CR_AVX2 inline __m256i Times8(__m256i p, __m256i by) {
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i br = Div255x16(_mm256_mullo_epi16(_mm256_and_si256(p, low), by));
    const __m256i ga = Div255x16(_mm256_mullo_epi16(_mm256_srli_epi16(p, 8), by));
    return _mm256_or_si256(br, _mm256_slli_epi16(ga, 8));
}

// Eight pixels; `s` and `d` as loaded, the result to store.
CR_AVX2 inline __m256i Over8(__m256i s, __m256i d, __m256i kv, bool scaled) {
    const __m256i low = _mm256_set1_epi16(0x00FF);
    if (scaled) s = Times8(s, kv);
    // 255 minus each pixel's alpha (its byte 3) in both of its 16-bit lanes.
    const __m256i alphas = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1,  //
                                            3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    const __m256i keep = _mm256_sub_epi16(low, _mm256_shuffle_epi8(s, alphas));
    // Byte by byte, the sum's low eight bits, as the scalar path keeps them.
    return _mm256_add_epi8(s, Times8(d, keep));
}

// As an address, not a pointer: it may lie past the stamp's pixels.
constexpr std::uintptr_t PREFETCH_AHEAD_BYTES = 1024;

CR_AVX2 void BlendAvx2(const std::uint32_t* src, std::uint32_t* dst, std::size_t n, std::uint32_t k) {
    const __m256i kv = _mm256_set1_epi16(static_cast<short>(k));
    const __m256i alphaOnly = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const bool scaled = k != 255;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // The stamp's pixels come from memory on a big frame (its stamps leave the caches between frames)
        // and the processor waited on nearly every load: ask a kilobyte ahead, which for a short row is
        // the start of the stamp's next. A hint only: it never faults, past the stamp's end neither.
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(src + i) + PREFETCH_AHEAD_BYTES), _MM_HINT_T0);
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (_mm256_testz_si256(s, s)) continue;  // all clear
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        // All opaque: the alpha bits of every pixel are set.
        if (!scaled && _mm256_testc_si256(s, alphaOnly)) {
            _mm256_storeu_si256(out, s);
            continue;
        }
        _mm256_storeu_si256(out, Over8(s, _mm256_loadu_si256(out), kv, scaled));
    }
    if (i == n) return;
    // The last one to seven pixels in one masked step.
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(n - i)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    int* out = reinterpret_cast<int*>(dst + i);
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
    if (_mm256_testz_si256(s, s)) return;
    _mm256_maskstore_epi32(out, mask, Over8(s, _mm256_maskload_epi32(out, mask), kv, scaled));
}

#endif  // CR_BLEND_X86

}  // namespace

void BlendRow(const std::uint32_t* src, std::uint32_t* dst, std::size_t n, std::uint32_t k, Simd simd) {
    if (k == 0 || n == 0) return;
    switch (simd) {
#ifdef CR_BLEND_X86
        case Simd::Avx2: return BlendAvx2(src, dst, n, k);
        case Simd::Sse2: return BlendSse2(src, dst, n, k);
#endif
        default: return BlendScalar(src, dst, n, k);
    }
}

}  // namespace cr::soft
