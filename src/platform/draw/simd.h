#pragma once
// The vector instructions the CPU painter's inner loops may use. Each loop has a plain C++ path and
// faster ones that give the same pixels bit for bit; the fastest this machine runs is chosen once, at
// run time, so one build serves every x86-64 machine. Elsewhere (the browser) the plain path runs.

#include <cstdint>

namespace cr::soft {

enum class Simd : std::uint8_t { Scalar, Sse2, Avx2 };

// Whether this build and machine can run `simd`.
bool Supports(Simd simd);
// The fastest that runs here.
Simd FastestSimd();
const char* Name(Simd simd);

}  // namespace cr::soft
