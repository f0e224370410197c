#pragma once
// The loop a CPU-drawn frame spends most of its time in: premultiplied "over" of a run of stamp pixels
// onto a run of frame pixels. It runs three ways that give the same pixels, bit for bit: AVX2 (eight
// pixels a step), SSE2 (four) and plain C++ (one). The fastest the machine has is chosen once, at run
// time, so one build serves every x86-64 machine; elsewhere (the browser) the plain path runs.

#include <cstddef>
#include <cstdint>

namespace cr::soft {

enum class BlendPath : std::uint8_t { Scalar, Sse2, Avx2 };

// Whether this build and machine can run `path`.
bool Supports(BlendPath path);
// The fastest path that runs here; what BlendRow without a path uses.
BlendPath FastestBlendPath();
const char* Name(BlendPath path);

// For n pixels: dst = s + dst * (255 - alpha of s) / 255 per channel (rounded, alpha channel included),
// where s = src * k / 255 (rounded; k in 0..255, 255 leaves src as it is). src is premultiplied
// 0xAARRGGBB; dst is the frame's 0x..RRGGBB. A clear source pixel leaves dst exactly as it was, an
// opaque one at k = 255 replaces it.
void BlendRow(const std::uint32_t* src, std::uint32_t* dst, std::size_t n, std::uint32_t k, BlendPath path);
void BlendRow(const std::uint32_t* src, std::uint32_t* dst, std::size_t n, std::uint32_t k);

}  // namespace cr::soft
