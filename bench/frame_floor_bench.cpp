// The floor of a drawn frame: every frame at least writes all its pixels once and blends what lies over
// the background. Measured here, at each screen size the play frame is measured at, as a copy of a whole
// frame (memcpy) plus one premultiplied "over" of a full-screen layer of half-covered pixels, eight
// pixels to an AVX2 step. This blend is written out here on purpose, apart from the painter's, so the
// floor stays the same whatever the painter does; the play frame's figures in scripts/bench are given
// as multiples of it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FLOOR_HAVE_AVX2 1
#endif

namespace {

#ifdef FLOOR_HAVE_AVX2
// Four pixels in 16-bit lanes: s + d * (255 - alpha of s) / 255, rounded as the painter rounds.
__attribute__((target("avx2"))) inline __m256i Over16(__m256i s16, __m256i d16, __m256i alphas) {
    const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shuffle_epi8(s16, alphas));
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d16, inv), _mm256_set1_epi16(128));
    t = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    return _mm256_add_epi16(s16, t);
}

// dst = src + dst * (255 - alpha of src) / 255 for premultiplied 0xAARRGGBB pixels, n a multiple of 8.
__attribute__((target("avx2"))) void OverAvx2(const std::uint32_t* src, std::uint32_t* dst, std::size_t n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphas = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                            6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    for (std::size_t i = 0; i < n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i lo = Over16(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), alphas);
        const __m256i hi = Over16(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), alphas);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
    }
}
#endif

double Median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_FrameFloor(benchmark::State& state) {
#ifdef FLOOR_HAVE_AVX2
    if (!__builtin_cpu_supports("avx2")) {
        state.SkipWithError("no AVX2 on this machine");
        return;
    }
    const auto w = static_cast<std::size_t>(state.range(0)), h = static_cast<std::size_t>(state.range(1));
    const std::size_t n = w * h;  // every size measured is a multiple of 8 pixels
    std::vector<std::uint32_t> frame(n, 0x00405060u), copy(n), layer(n);
    // Half-covered pixels of varied colours, so no step can be skipped or shortened.
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t a = 64 + static_cast<std::uint32_t>(i % 128);
        const std::uint32_t c = static_cast<std::uint32_t>(i * 2654435761u) % (a + 1);
        layer[i] = a << 24 | c << 16 | (a - c) << 8 | c / 2;
    }
    std::vector<double> copyMs, blendMs;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), frame.data(), n * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const auto t1 = std::chrono::steady_clock::now();
        OverAvx2(layer.data(), frame.data(), n);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
        const auto t2 = std::chrono::steady_clock::now();
        copyMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        blendMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double c = Median(copyMs), b = Median(blendMs);
    state.counters["memcpy_ms"] = c;
    state.counters["blend_ms"] = b;
    state.counters["floor_ms"] = c + b;
#else
    state.SkipWithError("the floor's blend is written for x86 (AVX2)");
#endif
}
BENCHMARK(BM_FrameFloor)
    ->ArgNames({"width", "height"})
    ->Args({540, 960})
    ->Args({900, 1600})
    ->Args({1080, 1920})
    ->Args({1080, 2340})
    ->Args({1170, 2532})
    ->Args({1440, 2560})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
