#pragma once
// The loop a CPU-drawn frame spends most of its time in: premultiplied "over" of a run of stamp pixels
// onto a run of frame pixels, eight pixels a step with AVX2, four with SSE2, one in plain C++ (simd.h).

#include <cstddef>
#include <cstdint>

#include "platform/draw/simd.h"

namespace cr::soft {

// For n pixels: dst = s + dst * (255 - alpha of s) / 255 per channel (rounded, alpha channel included),
// where s = src * k / 255 (rounded; k in 0..255, 255 leaves src as it is). src is premultiplied
// 0xAARRGGBB; dst is the frame's 0x..RRGGBB. A clear source pixel leaves dst exactly as it was, an
// opaque one at k = 255 replaces it.
void BlendRow(const std::uint32_t* src, std::uint32_t* dst, std::size_t n, std::uint32_t k, Simd simd = FastestSimd());

}  // namespace cr::soft
