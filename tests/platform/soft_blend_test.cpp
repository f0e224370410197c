// The blend loop's three paths (AVX2, SSE2, plain C++) give the same pixels, and those are the rounded
// premultiplied "over": for every run length (odd ones and the tails of the vector steps), every start
// (unaligned ones), every strength, and sources with clear and opaque runs that the fast steps skip or copy.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/draw/soft_blend.h"

namespace cr::soft {
namespace {

// t / 255 rounded half up, from its definition.
std::uint32_t Rounded(std::uint32_t t) { return (2 * t + 255) / 510; }

// The "over" of one pixel written from the formula, channel by channel.
std::uint32_t Expected(std::uint32_t s, std::uint32_t d, std::uint32_t k) {
    std::uint32_t c[4];
    for (int i = 0; i < 4; ++i) c[i] = Rounded(((s >> (8 * i)) & 0xFF) * k);
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= ((c[i] + Rounded(((d >> (8 * i)) & 0xFF) * (255 - c[3]))) & 0xFF) << (8 * i);
    return out;
}

// A premultiplied pixel: no channel above its alpha.
std::uint32_t Premultiplied(std::mt19937& random, std::uint32_t alpha) {
    std::uint32_t p = alpha << 24;
    for (int i = 0; i < 3; ++i) p |= (random() % (alpha + 1)) << (8 * i);
    return p;
}

enum class Source { Mixed, Clear, Opaque, Runs, Translucent };

struct Case {
    const char* name;
    Source source;
    std::uint32_t k;
};

std::vector<std::uint32_t> MakeSource(Source kind, std::size_t n, std::mt19937& random) {
    std::vector<std::uint32_t> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        switch (kind) {
            case Source::Mixed: s[i] = Premultiplied(random, random() % 256); break;
            case Source::Clear: s[i] = 0; break;
            case Source::Opaque: s[i] = Premultiplied(random, 255); break;
            // Runs of clear, opaque and see-through pixels of lengths that straddle the vector steps.
            case Source::Runs: {
                const std::size_t run = (i / 5) % 3;
                s[i] = run == 0 ? 0 : Premultiplied(random, run == 1 ? 255 : 1 + random() % 254);
                break;
            }
            case Source::Translucent: s[i] = Premultiplied(random, 1 + random() % 254); break;
        }
    }
    return s;
}

class BlendPathsTest : public ::testing::TestWithParam<Case> {};

TEST_P(BlendPathsTest, EveryPathGivesTheFormulasPixels) {
    const Case& c = GetParam();
    std::mt19937 random(7);
    const std::size_t lengths[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 16, 17, 23, 31, 32, 33, 67};
    for (std::size_t n : lengths) {
        for (std::size_t offset = 0; offset < 4; ++offset) {
            // Room on both sides: nothing beside the run may change.
            const std::size_t total = n + offset + 9;
            std::vector<std::uint32_t> src = MakeSource(c.source, total, random);
            std::vector<std::uint32_t> frame(total);
            for (std::uint32_t& p : frame) p = random();  // the top byte too: it is blended as a channel
            std::vector<std::uint32_t> expected = frame;
            for (std::size_t i = offset; i < offset + n; ++i)
                if (c.k > 0) expected[i] = Expected(src[i], frame[i], c.k);
            for (Simd path : {Simd::Scalar, Simd::Sse2, Simd::Avx2}) {
                if (!Supports(path)) continue;
                std::vector<std::uint32_t> out = frame;
                BlendRow(src.data() + offset, out.data() + offset, n, c.k, path);
                for (std::size_t i = 0; i < total; ++i)
                    ASSERT_EQ(out[i], expected[i]) << Name(path) << ", " << n << " pixels from " << offset << ", pixel " << i
                                                   << ": source " << std::hex << src[i] << " over " << frame[i];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlendPathsTest,
    ::testing::Values(Case{"Mixed", Source::Mixed, 255}, Case{"MixedHalfStrength", Source::Mixed, 128},
                      Case{"MixedFaint", Source::Mixed, 1}, Case{"MixedNearlyFull", Source::Mixed, 254},
                      Case{"MixedNone", Source::Mixed, 0}, Case{"Clear", Source::Clear, 255},
                      Case{"Opaque", Source::Opaque, 255}, Case{"OpaqueFaded", Source::Opaque, 200},
                      Case{"Runs", Source::Runs, 255}, Case{"RunsFaded", Source::Runs, 77},
                      Case{"Translucent", Source::Translucent, 255}),
    [](const auto& info) { return std::string(info.param.name); });

// Every source byte over every frame byte under every source alpha, at full and at half strength: the
// vector paths' rounding and byte arithmetic hold for all of them, not only for samples. Sources need
// not be premultiplied here: a channel above its alpha wraps as the scalar sum does.
TEST(BlendPathsTest, EveryByteOverEveryByteUnderEveryAlpha) {
    constexpr std::size_t N = 256 * 256;
    std::vector<std::uint32_t> src(N), frame(N), expected(N), out(N);
    for (const std::uint32_t k : {255u, 128u}) {
        for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
            for (std::size_t i = 0; i < N; ++i) {
                const auto s = static_cast<std::uint32_t>(i >> 8), f = static_cast<std::uint32_t>(i & 0xFF);
                src[i] = alpha << 24 | s << 16 | s << 8 | s;
                frame[i] = f * 0x01010101u;  // the frame's top byte is blended too
                expected[i] = src[i] == 0 ? frame[i] : Expected(src[i], frame[i], k);
            }
            for (Simd path : {Simd::Scalar, Simd::Sse2, Simd::Avx2}) {
                if (!Supports(path)) continue;
                out = frame;
                BlendRow(src.data(), out.data(), N, k, path);
                for (std::size_t i = 0; i < N; ++i)
                    ASSERT_EQ(out[i], expected[i]) << Name(path) << ", strength " << k << ": source " << std::hex << src[i]
                                                   << " over " << frame[i];
            }
        }
    }
}

TEST(BlendPathsTest, TheFastestPathIsOneThatRuns) {
    EXPECT_TRUE(Supports(FastestSimd()));
    EXPECT_TRUE(Supports(Simd::Scalar));
#if defined(__x86_64__)
    // Every x86-64 machine has SSE2; a machine with AVX2 gets it.
    EXPECT_TRUE(Supports(Simd::Sse2));
    EXPECT_EQ(FastestSimd() == Simd::Avx2, static_cast<bool>(__builtin_cpu_supports("avx2")));
#endif
}

}  // namespace
}  // namespace cr::soft
