// The stamp makers' vector paths give the pixels of their plain paths, bit for bit: their building
// blocks on random inputs, pictures sampled at turns, scales, mirrors and tints (into fresh storage and
// into an older stamp's), and rings and sectors of every kind, over stamps whose heights are not
// multiples of the eight rows done at once.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/draw/soft_pixel_math.h"
#include "platform/draw/soft_raster.h"

namespace cr::soft {
namespace {

// The placement of an item turned `degrees`, scaled (sx, sy) at `ppu` pixels a unit, over `local`.
Placement Turned(float degrees, float sx, float sy, float ppu, Rect local) {
    const float r = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {Vec2{c, -s} * (sx * ppu), Vec2{-s, -c} * (sy * ppu), local};
}

::testing::AssertionResult SamePixels(const Stamp& a, const Stamp& b) {
    if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height)
        return ::testing::AssertionFailure() << "bounds differ";
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i])
            return ::testing::AssertionFailure() << "pixel " << i % static_cast<std::size_t>(a.width) << ","
                                                 << i / static_cast<std::size_t>(a.width) << ": " << std::hex << a.pixels[i]
                                                 << " against " << b.pixels[i];
    return ::testing::AssertionSuccess();
}

// 37 x 23 premultiplied pixels: a clear corner, an opaque band, and noise.
Picture Noise() {
    Picture p;
    p.width = 37;
    p.height = 23;
    std::mt19937 random(3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t a = x + y < 8 ? 0 : (y > 10 && y < 14 ? 255 : random() % 256);
            std::uint32_t px = a << 24;
            for (int c = 0; c < 3; ++c) px |= (random() % (a + 1)) << (8 * c);
            p.pixels.push_back(px);
        }
    return p;
}

struct SampleCase {
    const char* name;
    float degrees, sx, sy, ppu;
    Rect region;
    Color tint;
};

class SampleSimdTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleSimdTest, Avx2SamplesThePixelsOfTheRowByRowPath) {
    if (!Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    const SampleCase& c = GetParam();
    const Picture picture = Noise();
    // The item's rectangle keeps the region's shape; its pivot is off centre, as the ring's segments are.
    const Rect local{-0.3f, -1.1f, c.region.w / 20.0f, c.region.h / 20.0f};
    const Placement at = Turned(c.degrees, c.sx, c.sy, c.ppu, local);
    Stamp plain, vector;
    StampBounds(at, plain);
    vector = plain;
    // A stamp made in the storage of an older one (as the stamp cache does) starts from its pixels.
    Stamp reused = plain;
    reused.pixels.assign(static_cast<std::size_t>(plain.width * plain.height) + 77, 0xDEADBEEFu);
    SamplePicture(picture, c.region, at, c.tint, plain, Simd::Scalar);
    SamplePicture(picture, c.region, at, c.tint, vector, Simd::Avx2);
    SamplePicture(picture, c.region, at, c.tint, reused, Simd::Avx2);
    ASSERT_GT(plain.height, 0);
    EXPECT_TRUE(SamePixels(plain, vector));
    EXPECT_EQ(reused.pixels.size(), plain.pixels.size());
    EXPECT_TRUE(SamePixels(plain, reused)) << "in reused storage";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SampleSimdTest,
    ::testing::Values(SampleCase{"Upright", 0, 1, 1, 40, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      SampleCase{"Turned", 17.3f, 1, 1, 40, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      SampleCase{"TurnedAndTinted", 133, 1, 1, 40, {0, 0, 37, 23}, {1, 0.3f, 0.6f, 1}},
                      SampleCase{"QuarterTurn", 90, 1, 1, 40, {0, 0, 37, 23}, {0, 0, 1, 1}},
                      SampleCase{"NegativeTurn", -30, 1, 1, 55, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      SampleCase{"Magnified", 271.5f, 1, 1, 160, {0, 0, 37, 23}, {1, 0, 0, 1}},
                      SampleCase{"Shrunk", 45, 0.37f, 0.37f, 40, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      SampleCase{"Squeezed", 200, 2.6f, 0.5f, 40, {0, 0, 37, 23}, {0.5f, 1, 1, 1}},
                      SampleCase{"Mirrored", 60, -1, 1, 40, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      SampleCase{"ARegion", 33, 1, 1, 70, {5, 3, 20, 11}, {1, 1, 0.2f, 1}},
                      SampleCase{"AHalfPixelRegion", 12, 1, 1, 70, {4.5f, 2.5f, 13, 9}, {1, 1, 1, 1}},
                      SampleCase{"AOnePixelWideRegion", 21, 1, 1, 70, {5, 3, 1, 11}, {1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RingSimdCase {
    const char* name;
    Ring ring;
    float degrees, ppu;
};

class RingSimdTest : public ::testing::TestWithParam<RingSimdCase> {};

TEST_P(RingSimdTest, Avx2CoversThePixelsOfThePixelByPixelPath) {
    if (!Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    const RingSimdCase& c = GetParam();
    const Placement at = Turned(c.degrees, 1, 1, c.ppu, RingBox(c.ring));
    Stamp plain, vector;
    StampBounds(at, plain);
    vector = plain;
    StampRing(c.ring, at, {0.9f, 0.4f, 0.1f, 1}, plain, Simd::Scalar);
    StampRing(c.ring, at, {0.9f, 0.4f, 0.1f, 1}, vector, Simd::Avx2);
    ASSERT_GT(plain.height, 0);
    EXPECT_TRUE(SamePixels(plain, vector));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RingSimdTest,
    ::testing::Values(RingSimdCase{"WholeRing", {1, 1.5f}, 0, 40}, RingSimdCase{"Disc", {0, 1}, 0, 33},
                      RingSimdCase{"ThinSectorTurned", {1.35f, 1.53f, -15, 15}, 514.4f, 96},
                      RingSimdCase{"SectorUnderHalfATurn", {0.5f, 2, 10, 170}, 33, 30},
                      RingSimdCase{"SectorOverHalfATurn", {0.5f, 2, 10, 200}, -71, 30},
                      RingSimdCase{"WrappingSector", {1.1f, 1.2f, 318, 402}, 0, 200},
                      RingSimdCase{"EmptySector", {1, 2, 40, 40}, 0, 20},
                      RingSimdCase{"BandThinnerThanAPixel", {1.5f, 1.51f}, 0, 50}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows of clear, opaque and see-through runs of every length: Seal finds the same ends and runs.
TEST(SealSimdTest, Avx2FindsTheClearEndsAndOpaqueRunsOfThePlainScan) {
    if (!Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        Stamp s;
        s.x = -3;
        s.y = 2;
        s.width = 1 + static_cast<int>(random() % 70);
        s.height = 1 + static_cast<int>(random() % 9);
        for (int y = 0; y < s.height; ++y) {
            int x = 0;
            while (x < s.width) {
                const int kind = static_cast<int>(random() % 3), run = 1 + static_cast<int>(random() % 19);
                for (int i = 0; i < run && x < s.width; ++i, ++x)
                    s.pixels.push_back(kind == 0 ? 0u : kind == 1 ? 0xFF000000u | (random() & 0xFFFFFF) : 0x40101010u);
            }
        }
        Stamp plain = s, vector = s;
        plain.Seal(Simd::Scalar);
        vector.Seal(Simd::Avx2);
        ASSERT_TRUE(SamePixels(plain, vector)) << "round " << round;
        ASSERT_EQ(plain.rows.size(), vector.rows.size());
        for (std::size_t y = 0; y < plain.rows.size(); ++y) {
            const Stamp::Row &a = plain.rows[y], &b = vector.rows[y];
            ASSERT_TRUE(a.begin == b.begin && a.end == b.end && a.opaqueBegin == b.opaqueBegin && a.opaqueEnd == b.opaqueEnd)
                << "round " << round << ", row " << y << ": " << a.begin << ".." << a.end << " (" << a.opaqueBegin << ".."
                << a.opaqueEnd << ") against " << b.begin << ".." << b.end << " (" << b.opaqueBegin << ".." << b.opaqueEnd << ")";
        }
        ASSERT_EQ(plain.opaque, vector.opaque);
    }
}

#ifdef CR_SIMD_X86

CR_AVX2 inline __m256i Load(const std::uint32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
CR_AVX2 inline void Store(std::uint32_t* p, __m256i v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }

// The eight-lane helpers against their scalar twins, lane by lane, on random inputs (premultiplied
// pixels, any weights and bytes, lengths over many magnitudes).
CR_AVX2 void CheckHelpersAvx2(std::mt19937& random, int rounds) {
    using namespace detail;
    std::uniform_real_distribution<float> unit(-0.5f, 1.5f);
    for (int round = 0; round < rounds; ++round) {
        alignas(32) std::uint32_t a[8], b[8], w[8], k[8], out[8];
        alignas(32) float x[8], y[8], f[8];
        for (int i = 0; i < 8; ++i) {
            for (std::uint32_t* p : {&a[i], &b[i]}) {
                const std::uint32_t alpha = random() % 256;
                *p = alpha << 24;
                for (int c = 0; c < 3; ++c) *p |= (random() % (alpha + 1)) << (8 * c);
            }
            w[i] = random() % 256;
            k[i] = random() % 256;
            const float scale = std::ldexp(1.0f, static_cast<int>(random() % 40) - 20);
            x[i] = unit(random) * scale;
            y[i] = unit(random) * scale;
            f[i] = unit(random);
        }
        Store(out, Lerp256x8(Load(a), Load(b), Load(w), _mm256_set1_epi32(256)));
        for (int i = 0; i < 8; ++i) ASSERT_EQ(out[i], Lerp256(a[i], b[i], w[i])) << "Lerp256, lane " << i;
        {
            // The widened form, with the weight taken from the second byte as the sampler takes it.
            __m256i aL, aH, bL, bH, wL, wH, kL, kH;
            Widen(Load(a), aL, aH);
            Widen(Load(b), bL, bH);
            Spread(_mm256_slli_epi32(Load(w), 8), 1, wL, wH);
            Store(out, _mm256_packus_epi16(Lerp16(aL, bL, _mm256_slli_epi16(wL, 7)), Lerp16(aH, bH, _mm256_slli_epi16(wH, 7))));
            for (int i = 0; i < 8; ++i) ASSERT_EQ(out[i], Lerp256(a[i], b[i], w[i])) << "Lerp16, lane " << i;
            Spread(Load(k), 0, kL, kH);
            Store(out, _mm256_packus_epi16(MulBytes16(aL, kL), MulBytes16(aH, kH)));
            for (int i = 0; i < 8; ++i) ASSERT_EQ(out[i], ScaleByte(a[i], k[i])) << "widened ScaleByte, lane " << i;
        }
        const std::uint32_t r = random() % 256, g = random() % 256, bl = random() % 256;
        Store(out, MulChannels(Load(a), _mm256_set1_epi32(static_cast<int>(r << 16 | bl)), _mm256_set1_epi32(static_cast<int>(255u << 16 | g))));
        for (int i = 0; i < 8; ++i) ASSERT_EQ(out[i], Tinted(a[i], r, g, bl)) << "Tinted, lane " << i;
        const __m256i kk = _mm256_or_si256(Load(k), _mm256_slli_epi32(Load(k), 16));
        Store(out, MulChannels(Load(a), kk, kk));
        for (int i = 0; i < 8; ++i) ASSERT_EQ(out[i], ScaleByte(a[i], k[i])) << "ScaleByte, lane " << i;
        alignas(32) float got[8];
        _mm256_store_ps(got, Hypot8(_mm256_load_ps(x), _mm256_load_ps(y)));
        for (int i = 0; i < 8; ++i) ASSERT_EQ(got[i], Hypot(x[i], y[i])) << "Hypot of " << x[i] << ", " << y[i];
        _mm256_store_ps(got, Clamp01x8(_mm256_load_ps(f), _mm256_setzero_ps(), _mm256_set1_ps(1)));
        for (int i = 0; i < 8; ++i) ASSERT_EQ(got[i], Clamp01(f[i])) << "Clamp01 of " << f[i];
    }
}

TEST(SimdHelpersTest, EachEightLaneHelperGivesItsScalarTwinsResults) {
    if (!Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    std::mt19937 random(11);
    CheckHelpersAvx2(random, 20000);
}

#endif

}  // namespace
}  // namespace cr::soft
