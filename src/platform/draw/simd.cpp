/*
 * Probes the processor once and answers from that cached result which vector level can run.
 */
#include "platform/draw/simd.h"

namespace cr::soft {
namespace {

Simd Detect() {
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return Simd::Avx2;
    return Simd::Sse2;
#else
    return Simd::Scalar;
#endif
}

}  // namespace

// Relies on the enumerators' ascending order: with Sse2 fastest, Avx2 asks 2 <= 1 and is refused.
bool Supports(Simd simd) { return static_cast<int>(simd) <= static_cast<int>(FastestSimd()); }

Simd FastestSimd() {
    static const Simd fastest = Detect();
    return fastest;
}

const char* Name(Simd simd) {
    switch (simd) {
        case Simd::Scalar: return "scalar";
        case Simd::Sse2: return "SSE2";
        case Simd::Avx2: return "AVX2";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

}  // namespace cr::soft
