// The stamp makers' vector paths give the pixels of their plain paths, bit for bit: their building
// blocks on random inputs, pictures sampled at turns, scales, mirrors and tints (into fresh storage and
// into an older stamp's; upright ones too, which take a way of their own), rings and sectors of every
// kind, and panels with every fill, over stamps whose heights are not multiples of the eight rows done
// at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/draw/soft_pixel_math.h"
#include "platform/draw/soft_raster.h"
#include "platform/image.h"

namespace cr::soft {
namespace {

// The placement of an item turned `degrees`, scaled (sx, sy) at `ppu` pixels a unit, over `local`.
Placement Turned(float degrees, float sx, float sy, float ppu, Rect local) {
    // The two axes are the pixel steps for one local unit along x and along y. The screen's y
    // grows downward, so the vertical parts carry a minus sign: at 0 degrees they are (ppu, 0) and
    // (0, -ppu), and at 90 degrees, up to rounding, (0, -ppu) and (-ppu, 0), a quarter turn
    // counter-clockwise. A negative sx flips the x axis alone, which is how the mirrored cases are
    // made.
    const float r = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {Vec2{c, -s} * (sx * ppu), Vec2{-s, -c} * (sy * ppu), local};
}

::testing::AssertionResult SamePixels(const Stamp& a, const Stamp& b) {
    // The bounds must agree before pixels are compared, since the same index would otherwise mean
    // a different place in the two stamps. Only bounds and pixels are looked at; row tables and
    // the opaque flag have to be compared by the caller.
    if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height)
        return ::testing::AssertionFailure() << "bounds differ";
    // The loop runs over a's pixel count and does not compare the two lengths, so a longer b
    // passes here. The test with reused storage checks the length separately for that reason.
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
    // The seed is fixed and the engine is local, so each call builds the same picture and a
    // failing pixel can be found again.
    std::mt19937 random(3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // The clear corner is the triangle x + y < 8, the opaque band is rows 11 to 13, and
            // the rest gets a random alpha. Sampling across the borders between them mixes clear,
            // solid and see-through neighbours.
            const std::uint32_t a = x + y < 8 ? 0 : (y > 10 && y < 14 ? 255 : random() % 256);
            std::uint32_t px = a << 24;
            // A premultiplied colour byte may not exceed its alpha, hence the modulus a + 1: alpha
            // 0 leaves only 0, so a clear pixel is wholly zero, and alpha 255 allows any byte.
            for (int c = 0; c < 3; ++c) px |= (random() % (a + 1)) << (8 * c);
            p.pixels.push_back(px);
        }
    return p;
}

// The region is in picture pixels and may start on a fraction. The turn, scale and pixels per unit
// go to Turned, while the local rectangle is worked out from the region in the test body.
struct SampleCase {
    const char* name;
    float degrees, sx, sy, ppu;
    Rect region;
    Color tint;
    int cut = 0;  // pixels cut from each side of the stamp's bounds, as the painter cuts a huge item to the frame
};

class SampleSimdTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleSimdTest, Avx2SamplesThePixelsOfTheRowByRowPath) {
    // The check is made at run time because the instructions would fault on a processor without
    // them. GTEST_SKIP returns from the test, so nothing below it runs there.
    if (!Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    const SampleCase& c = GetParam();
    const Picture picture = Noise();
    // The item's rectangle keeps the region's shape; its pivot is off centre, as the ring's segments are.
    const Rect local{-0.3f, -1.1f, c.region.w / 20.0f, c.region.h / 20.0f};
    const Placement at = Turned(c.degrees, c.sx, c.sy, c.ppu, local);
    Stamp plain, vector;
    StampBounds(at, plain);
    // Moving the corner in by cut and taking twice that off the size trims all four sides alike.
    // In UprightCutToTheFrame the item is 1.85 x 150 = 277.5 by 1.15 x 150 = 172.5 pixels, so a
    // cut of 37 leaves roughly 204 by 99, and sampling starts well inside the picture instead of
    // at its edge.
    plain.x += c.cut;
    plain.y += c.cut;
    plain.width -= 2 * c.cut;
    plain.height -= 2 * c.cut;
    // The copy must come after the cut, so that both paths fill the same rectangle.
    vector = plain;
    // A stamp made in the storage of an older one (as the stamp cache does) starts from its pixels.
    Stamp reused = plain;
    // The old storage is 77 pixels too long and full of a marker value. A pixel the vector path
    // fails to write, or wrongly takes for already clear, keeps the marker and shows up in the
    // comparison.
    reused.pixels.assign(static_cast<std::size_t>(plain.width * plain.height) + 77, 0xDEADBEEFu);
    SamplePicture(picture, c.region, at, c.tint, plain, Simd::Scalar);
    SamplePicture(picture, c.region, at, c.tint, vector, Simd::Avx2);
    SamplePicture(picture, c.region, at, c.tint, reused, Simd::Avx2);
    // Two empty stamps would compare equal, so this makes sure that there was something to
    // compare.
    ASSERT_GT(plain.height, 0);
    EXPECT_TRUE(SamePixels(plain, vector));
    // The sampler has to bring the vector down to width times height; the 77 surplus pixels may
    // not remain at its end.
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
                      SampleCase{"AOnePixelWideRegion", 21, 1, 1, 70, {5, 3, 1, 11}, {1, 1, 1, 1}},
                      // Upright pictures share their columns between rows (the background's stretch).
                      SampleCase{"UprightTinted", 0, 1, 1, 40, {0, 0, 37, 23}, {0.3f, 0.9f, 0.5f, 1}},
                      SampleCase{"UprightStretched", 0, 1, 1, 113.7f, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      SampleCase{"UprightSqueezed", 0, 2.9f, 0.41f, 40, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      SampleCase{"UprightShrunk", 0, 0.23f, 0.31f, 40, {0, 0, 37, 23}, {1, 0.5f, 1, 1}},
                      SampleCase{"UprightMirrored", 0, -1, 1, 61, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      SampleCase{"UpsideDown", 180, 1, 1, 61, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      SampleCase{"UprightHalfPixelRegion", 0, 1, 1, 90, {4.5f, 2.5f, 13, 9}, {1, 1, 1, 1}},
                      SampleCase{"UprightOnePixelRegion", 0, 1, 1, 70, {5, 3, 1, 1}, {1, 1, 1, 1}},
                      SampleCase{"UprightCutToTheFrame", 0, 1, 1, 150, {0, 0, 37, 23}, {1, 1, 1, 1}, 37},
                      SampleCase{"TurnedCutToTheFrame", 7, 1, 1, 150, {0, 0, 37, 23}, {1, 1, 1, 1}, 37}),
    [](const auto& info) { return std::string(info.param.name); });

// There is no scale here, only a turn and the pixels per unit; the ring's own numbers are its
// inner and outer radius and, for a sector, its start and end in degrees.
struct RingSimdCase {
    const char* name;
    Ring ring;
    float degrees, ppu;
};

class RingSimdTest : public ::testing::TestWithParam<RingSimdCase> {};

TEST_P(RingSimdTest, Avx2CoversThePixelsOfThePixelByPixelPath) {
    if (!Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    const RingSimdCase& c = GetParam();
    // The rectangle comes from RingBox, so the stamp's bounds follow from the ring and cannot
    // disagree with it in a new case.
    const Placement at = Turned(c.degrees, 1, 1, c.ppu, RingBox(c.ring));
    Stamp plain, vector;
    StampBounds(at, plain);
    vector = plain;
    // The three colour channels differ, so a vector path that swapped two of them would not match.
    StampRing(c.ring, at, {0.9f, 0.4f, 0.1f, 1}, plain, Simd::Scalar);
    StampRing(c.ring, at, {0.9f, 0.4f, 0.1f, 1}, vector, Simd::Avx2);
    // This holds for EmptySector too: its bounds must have some height even though the sector
    // spans no angle, so that both paths really run over its pixels.
    ASSERT_GT(plain.height, 0);
    EXPECT_TRUE(SamePixels(plain, vector));
}

// The angles are chosen to leave the plain range of one turn. 514.4 degrees is a full turn plus
// 154.4, and the sector from 318 to 402 spans 84 degrees across the top, ending at 42.
// SectorOverHalfATurn spans 190 degrees. The thinnest band is 0.01 x 50 = half a pixel wide.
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

// The panel's numbers are width, height and corner radius, then optionally the filled fraction and
// whether the fill runs round instead of across.
struct PanelSimdCase {
    const char* name;
    Panel panel;
    float degrees, sx, sy, ppu;
};

class PanelSimdTest : public ::testing::TestWithParam<PanelSimdCase> {};

TEST_P(PanelSimdTest, Avx2CoversThePixelsOfThePixelByPixelPath) {
    if (!Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    const PanelSimdCase& c = GetParam();
    const Panel& p = c.panel;
    // The rectangle is centred on the origin, because panel coverage is measured from the panel's
    // middle. For SquareCorners, 3 by 1.2 units, it starts at (-1.5, -0.6).
    const Placement at = Turned(c.degrees, c.sx, c.sy, c.ppu, {-p.width * 0.5f, -p.height * 0.5f, p.width, p.height});
    Stamp plain, vector;
    StampBounds(at, plain);
    vector = plain;
    StampPanel(p, at, {0.2f, 0.7f, 0.95f, 1}, plain, Simd::Scalar);
    StampPanel(p, at, {0.2f, 0.7f, 0.95f, 1}, vector, Simd::Avx2);
    // NothingFilled and SmallerThanAPixel have to pass this as well. The latter is only 0.01 x 50
    // = 0.5 by 0.013 x 50 = 0.65 pixels, yet its bounds may not round down to nothing.
    ASSERT_GT(plain.height, 0);
    EXPECT_TRUE(SamePixels(plain, vector));
}

// Sizes and scales that put pixel centres off the panel's grid (so every edge is soft somewhere), corners
// from none to a half side, and every kind of partial fill.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelSimdTest,
    ::testing::Values(PanelSimdCase{"SquareCorners", {3, 1.2f, 0}, 0, 1, 1, 37.3f},
                      PanelSimdCase{"RoundedButton", {4.1f, 1.3f, 0.35f}, 0, 1, 1, 61.7f},
                      PanelSimdCase{"RadiusOverHalfTheHeight", {2.2f, 0.9f, 5}, 0, 1, 1, 44},
                      PanelSimdCase{"SmallerThanAPixel", {0.01f, 0.013f, 0.004f}, 0, 1, 1, 50},
                      PanelSimdCase{"Turned", {3.3f, 2.1f, 0.4f}, 23.5f, 1, 1, 30.1f},
                      PanelSimdCase{"QuarterTurnScaled", {2, 3, 0.5f}, 90, 1.3f, 0.7f, 27},
                      PanelSimdCase{"Mirrored", {2.5f, 1.5f, 0.3f}, -12, -1, 1, 33},
                      PanelSimdCase{"FilledAcross", {5, 0.6f, 0.25f, 0.37f}, 0, 1, 1, 48.5f},
                      PanelSimdCase{"FilledAcrossTurned", {5, 0.6f, 0.25f, 0.81f}, 141, 1, 1, 31},
                      PanelSimdCase{"NothingFilled", {2, 2, 0.2f, 0}, 0, 1, 1, 20},
                      PanelSimdCase{"RadialUnderHalfATurn", {2, 2, 1, 0.31f, true}, 0, 1, 1, 40.2f},
                      PanelSimdCase{"RadialOverHalfATurn", {2, 2, 1, 0.77f, true}, 8, 1, 1, 40.2f},
                      PanelSimdCase{"RadialSquare", {1.7f, 2.4f, 0.1f, 0.5f, true}, 0, 0.9f, 1.1f, 35}),
    [](const auto& info) { return std::string(info.param.name); });

// Region and panel are given separately, so a case sets the stretch by itself: 37 x 23 picture
// pixels over 1.85 x 1.15 units is 20 a unit both ways. A panel of another shape than its region
// squeezes the picture.
struct PicturePanelCase {
    const char* name;
    Panel panel;
    float degrees, sx, sy, ppu;
    Rect region;
    Color tint;
};

class PicturePanelSimdTest : public ::testing::TestWithParam<PicturePanelCase> {};

TEST_P(PicturePanelSimdTest, Avx2GivesThePixelsOfThePixelByPixelPath) {
    if (!Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    const PicturePanelCase& c = GetParam();
    const Panel& p = c.panel;
    const Picture picture = Noise();
    const Placement at = Turned(c.degrees, c.sx, c.sy, c.ppu, {-p.width * 0.5f, -p.height * 0.5f, p.width, p.height});
    Stamp plain, vector;
    StampBounds(at, plain);
    vector = plain;
    // Both calls get the same picture, region, panel and placement and stamps with equal bounds;
    // the path asked for is the only difference.
    StampPicturePanel(picture, c.region, p, at, c.tint, plain, Simd::Scalar);
    StampPicturePanel(picture, c.region, p, at, c.tint, vector, Simd::Avx2);
    ASSERT_GT(plain.height, 0);
    EXPECT_TRUE(SamePixels(plain, vector));
}

// Upright ones (the way of their own) at scales up and down, mirrored, squeezed, cut to a region and
// filled part way across or round; a turned one for the way every other takes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturePanelSimdTest,
    ::testing::Values(PicturePanelCase{"Upright", {1.85f, 1.15f, 0}, 0, 1, 1, 40, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      PicturePanelCase{"UprightTinted", {1.85f, 1.15f, 0}, 0, 1, 1, 40, {0, 0, 37, 23}, {0.2f, 0.6f, 0.9f, 1}},
                      PicturePanelCase{"Magnified", {1.85f, 1.15f, 0}, 0, 1, 1, 173.3f, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      PicturePanelCase{"Shrunk", {1.85f, 1.15f, 0}, 0, 0.3f, 0.45f, 40, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      PicturePanelCase{"Mirrored", {1.85f, 1.15f, 0}, 0, -1, 1, 51, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      PicturePanelCase{"Rounded", {2, 1.2f, 0.3f}, 0, 1, 1, 47.5f, {0, 0, 37, 23}, {1, 0.5f, 0.5f, 1}},
                      PicturePanelCase{"ARegion", {1, 0.55f, 0}, 0, 1, 1, 90, {5, 3, 20, 11}, {1, 1, 1, 1}},
                      PicturePanelCase{"AHalfPixelRegion", {1, 0.7f, 0}, 0, 1, 1, 70, {4.5f, 2.5f, 13, 9}, {1, 1, 1, 1}},
                      PicturePanelCase{"FilledAcross", {1.85f, 1.15f, 0, 0.42f}, 0, 1, 1, 60, {0, 0, 37, 23}, {1, 1, 1, 1}},
                      PicturePanelCase{"FilledRound", {1.5f, 1.5f, 0, 0.66f, true}, 0, 1, 1, 60, {0, 0, 23, 23}, {1, 1, 1, 1}},
                      PicturePanelCase{"Turned", {1.85f, 1.15f, 0}, 31, 1, 1, 40, {0, 0, 37, 23}, {1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The corner-only square root: off the corners, and on their edges (a part exactly 0, either sign),
// the coverage is the one the full length gives, bit for bit.
TEST(PanelCoverageTest, OffTheCornersTheCoverageIsTheFullLengthsOne) {
    // The reference measures the signed distance to the rounded outline, negative inside, and
    // takes the full length at every point. For a 2 x 1 panel of radius 0.3 the corner parts start
    // at 0.7 and 0.2, so (1, 0) gives qx = 0.3 and qy = -0.2, a length of 0.3 and a distance of 0:
    // the point lies on the edge and is half covered.
    const auto full = [](const Panel& panel, Vec2 p, float pixel) {
        const float hw = panel.width * 0.5f, hh = panel.height * 0.5f;
        const float r = std::clamp(panel.radius, 0.0f, std::min(hw, hh));
        const float qx = std::fabs(p.x) - (hw - r), qy = std::fabs(p.y) - (hh - r);
        const float distance = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
        // Coverage falls from 1 to 0 over one pixel centred on the outline: half a pixel inside is
        // full, half a pixel outside is nothing.
        return detail::Clamp01(0.5f - distance / pixel);
    };
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(-1.6f, 1.6f);
    // The radii run from none to half the shorter side. In the third panel the radius equals half
    // the width, so the straight part across vanishes, and the last panel is a circle.
    for (const Panel panel : {Panel{2, 1, 0}, Panel{2, 1, 0.3f}, Panel{1.5f, 3, 0.75f}, Panel{1, 1, 0.5f}}) {
        const float hw = panel.width * 0.5f, hh = panel.height * 0.5f, r = std::min(panel.radius, std::min(hw, hh));
        // Points on the lines where a part is exactly 0, and anywhere else.
        std::vector<Vec2> points;
        // At hw - r the corner part comes out as exactly 0, the border between taking the root and
        // leaving it out. Both signs of zero are given, and the last value on each axis lies
        // outside the panel. This makes 6 x 6 = 36 points for each panel.
        for (const float x : {0.0f, -0.0f, hw - r, -(hw - r), hw, hw + 0.25f})
            for (const float y : {0.0f, -0.0f, hh - r, -(hh - r), hh, -hh - 0.25f}) points.push_back({x, y});
        // The range reaches past the half sides of all four panels, so the random points fall
        // inside, outside and in the corners.
        for (int i = 0; i < 2000; ++i) points.push_back({unit(random), unit(random)});
        for (const Vec2 p : points)
            for (const float pixel : {0.01f, 0.3f, 1.0f}) {
                const float got = PanelCoverage(panel, p, pixel), want = full(panel, p, pixel);
                // The bits are compared because == would let 0 and -0 pass as the same coverage.
                std::uint32_t a, b;
                std::memcpy(&a, &got, 4);
                std::memcpy(&b, &want, 4);
                ASSERT_EQ(a, b) << "panel " << panel.width << "x" << panel.height << " r " << panel.radius << " at "
                                << p.x << ", " << p.y << ", pixel " << pixel;
            }
    }
}

// Images of every width around the eight pixels done at once, with clear, opaque and see-through
// pixels: the vector premultiply gives the plain one's picture.
TEST(PictureSimdTest, Avx2PremultipliesAsThePlainPath) {
    if (!Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    std::mt19937 random(23);
    // These widths leave a remainder of 0, 1, 6 or 7 after whole groups of eight: 31 is three
    // groups and 7 over, 270 is 33 groups and 6 over. Widths 1 and 7 do not fill a group at all.
    for (const int width : {1, 7, 8, 9, 16, 31, 270}) {
        Image image(width, 5);
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = image.Pixel(x, y);
                // About a quarter of the pixels are clear, a quarter opaque and the rest of any
                // alpha, so one group of eight usually mixes the kinds.
                const std::uint32_t kind = random() % 4;
                // The colour bytes are not held to the alpha, since the image is not premultiplied
                // yet. Clear pixels get colour as well, and both paths have to treat it alike.
                for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(random());
                p[3] = static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : random());
            }
        Picture plain, vector;
        PictureOf(image, plain, Simd::Scalar);
        PictureOf(image, vector, Simd::Avx2);
        // The sizes are asserted first because the loop below indexes both pictures by the plain
        // one's length.
        ASSERT_EQ(plain.width, vector.width);
        ASSERT_EQ(plain.height, vector.height);
        for (std::size_t i = 0; i < plain.pixels.size(); ++i)
            ASSERT_EQ(plain.pixels[i], vector.pixels[i]) << "width " << width << ", pixel " << i;
    }
}

// Pictures of odd and even sides around the sixteen columns done at once: the vector halving gives
// the plain one's means.
TEST(HalfSimdTest, Avx2HalvesAsThePlainPath) {
    if (!Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    std::mt19937 random(31);
    // An odd side is rounded up with its last pixel repeated, so 17 x 5 becomes 9 x 3. Height 1
    // has no second row to pair with, 2 is one exact pair, and 5 ends on a lone row.
    for (const int width : {1, 2, 15, 16, 17, 31, 32, 33, 128})
        for (const int height : {1, 2, 5}) {
            Picture in;
            in.width = width;
            in.height = height;
            // All 32 bits are random, so a colour byte may be larger than its alpha; the mean of
            // each channel must not depend on the others. The cast is there because the engine's
            // result type may be wider than 32 bits.
            for (int i = 0; i < width * height; ++i) in.pixels.push_back(static_cast<std::uint32_t>(random()));
            Picture plain, vector;
            HalfOf(in, plain, Simd::Scalar);
            HalfOf(in, vector, Simd::Avx2);
            ASSERT_EQ(plain.width, vector.width);
            ASSERT_EQ(plain.height, vector.height);
            for (std::size_t i = 0; i < plain.pixels.size(); ++i)
                ASSERT_EQ(plain.pixels[i], vector.pixels[i]) << width << "x" << height << ", pixel " << i;
        }
}

// Text coverage of every alpha, tinted with colours that have bytes at both ends, over lengths around
// the eight pixels done at once.
TEST(TintSimdTest, Avx2TintsAlphasAsThePlainPath) {
    if (!Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    // The first 256 entries hold each alpha once in rising order; the 13 after them make the total
    // 269, which is 33 groups of eight and 5 over.
    std::vector<std::uint32_t> in(256 + 13);
    std::mt19937 random(29);
    // The low 24 bits are noise, so a path that let the input's colour into its result would
    // differ from one that reads the alpha alone.
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = (i < 256 ? static_cast<std::uint32_t>(i) : random() % 256) << 24 | (random() & 0xFFFFFF);
    // The last colour has its top byte set, to check that both paths treat those bits in the same
    // way.
    for (const std::uint32_t rgb : {0x00FFFFFFu, 0x00000000u, 0x00FF0080u, 0x00123456u, 0xFF7F01FEu})
        for (const int n : {0, 1, 7, 8, 9, 255, 269}) {
            // Both outputs start from the same marker and are compared over their whole length,
            // beyond n too. With n = 9, a vector path that stored a second full group would
            // overwrite entries the plain path had left alone.
            std::vector<std::uint32_t> plain(in.size(), 0xDEADBEEF), vector = plain;
            TintAlphas(in.data(), n, rgb, plain.data(), Simd::Scalar);
            TintAlphas(in.data(), n, rgb, vector.data(), Simd::Avx2);
            for (std::size_t i = 0; i < plain.size(); ++i)
                ASSERT_EQ(plain[i], vector[i]) << "colour " << std::hex << rgb << std::dec << ", " << n << " pixels, pixel " << i;
        }
}

// Rows of clear, opaque and see-through runs of every length: Seal finds the same ends and runs.
TEST(SealSimdTest, Avx2FindsTheClearEndsAndOpaqueRunsOfThePlainScan) {
    if (!Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        Stamp s;
        s.x = -3;
        s.y = 2;
        // Widths run from 1 to 70 and heights from 1 to 9, so there are rows shorter than one
        // vector and rows of several vectors with a remainder.
        s.width = 1 + static_cast<int>(random() % 70);
        s.height = 1 + static_cast<int>(random() % 9);
        for (int y = 0; y < s.height; ++y) {
            int x = 0;
            while (x < s.width) {
                // A run is 1 to 19 pixels long and is cut off at the end of the row. Neighbouring
                // runs may be of the same kind and join, so longer ones occur as well.
                const int kind = static_cast<int>(random() % 3), run = 1 + static_cast<int>(random() % 19);
                for (int i = 0; i < run && x < s.width; ++i, ++x)
                    s.pixels.push_back(kind == 0 ? 0u : kind == 1 ? 0xFF000000u | (random() & 0xFFFFFF) : 0x40101010u);
            }
        }
        // Seal changes the stamp in place, cutting its pixels and moving its corner, so each path
        // needs a copy of its own.
        Stamp plain = s, vector = s;
        plain.Seal(Simd::Scalar);
        vector.Seal(Simd::Avx2);
        // Sealing may move x and y and shrink the size, so equal bounds here mean that both paths
        // cut the same border.
        ASSERT_TRUE(SamePixels(plain, vector)) << "round " << round;
        ASSERT_EQ(plain.rows.size(), vector.rows.size());
        for (std::size_t y = 0; y < plain.rows.size(); ++y) {
            const Stamp::Row &a = plain.rows[y], &b = vector.rows[y];
            // The longest opaque run has to be the same one in both, so when two runs of equal
            // length tie, the vector scan must choose as the plain scan does.
            ASSERT_TRUE(a.begin == b.begin && a.end == b.end && a.opaqueBegin == b.opaqueBegin && a.opaqueEnd == b.opaqueEnd)
                << "round " << round << ", row " << y << ": " << a.begin << ".." << a.end << " (" << a.opaqueBegin << ".."
                << a.opaqueEnd << ") against " << b.begin << ".." << b.end << " (" << b.opaqueBegin << ".." << b.opaqueEnd << ")";
        }
        ASSERT_EQ(plain.opaque, vector.opaque);
    }
}

#ifdef CR_SIMD_X86

// The aligned load and store need addresses that are multiples of 32 and fault on others, so the
// arrays passed to them are declared alignas(32).
CR_AVX2 inline __m256i Load(const std::uint32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
CR_AVX2 inline void Store(std::uint32_t* p, __m256i v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }

// The eight-lane helpers against their scalar twins, lane by lane, on random inputs (premultiplied
// pixels, any weights and bytes, lengths over many magnitudes).
CR_AVX2 void CheckHelpersAvx2(std::mt19937& random, int rounds) {
    using namespace detail;
    // The range goes half a unit past both ends of 0..1, so about a quarter of the values lie
    // below 0 and a quarter above 1, and the clamp is tried on either side.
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
            // The factor is a power of two from 2^-20 to 2^19. x and y share it, so both usually
            // count in the length; with separate factors the larger would mostly swallow the
            // smaller.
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
            // The pixels are widened from bytes to 16-bit lanes in two halves. The pack further
            // down works within each 128-bit half of the register, so the widening must split in
            // the same way for the pixels to return to their places.
            Widen(Load(a), aL, aH);
            Widen(Load(b), bL, bH);
            Spread(_mm256_slli_epi32(Load(w), 8), 1, wL, wH);
            // Shifting the weight by 7 keeps it positive as a signed 16-bit number: 255 becomes
            // 32640, below the limit of 32767, while a shift by 8 would give 65280 and turn
            // negative.
            Store(out, _mm256_packus_epi16(Lerp16(aL, bL, _mm256_slli_epi16(wL, 7)), Lerp16(aH, bH, _mm256_slli_epi16(wH, 7))));
            for (int i = 0; i < 8; ++i) ASSERT_EQ(out[i], Lerp256(a[i], b[i], w[i])) << "Lerp16, lane " << i;
            // This reuses the widened halves of a from above; here the factor sits in the lowest
            // byte, hence index 0.
            Spread(Load(k), 0, kL, kH);
            Store(out, _mm256_packus_epi16(MulBytes16(aL, kL), MulBytes16(aH, kH)));
            for (int i = 0; i < 8; ++i) ASSERT_EQ(out[i], ScaleByte(a[i], k[i])) << "widened ScaleByte, lane " << i;
        }
        const std::uint32_t r = random() % 256, g = random() % 256, bl = random() % 256;
        // The factors go in as two words, red and blue in one, alpha and green in the other, each
        // in its own 16 bits. Alpha gets 255 because Tinted takes no factor for it.
        Store(out, MulChannels(Load(a), _mm256_set1_epi32(static_cast<int>(r << 16 | bl)), _mm256_set1_epi32(static_cast<int>(255u << 16 | g))));
        for (int i = 0; i < 8; ++i) ASSERT_EQ(out[i], Tinted(a[i], r, g, bl)) << "Tinted, lane " << i;
        // Copying k into both 16-bit halves gives all four channels the same factor: 0x80 becomes
        // 0x00800080, and the one word serves for both arguments.
        const __m256i kk = _mm256_or_si256(Load(k), _mm256_slli_epi32(Load(k), 16));
        Store(out, MulChannels(Load(a), kk, kk));
        for (int i = 0; i < 8; ++i) ASSERT_EQ(out[i], ScaleByte(a[i], k[i])) << "ScaleByte, lane " << i;
        alignas(32) float got[8];
        _mm256_store_ps(got, Hypot8(_mm256_load_ps(x), _mm256_load_ps(y)));
        // The comparison is exact, with no tolerance: a last-bit difference in a length could
        // change a coverage and with it a pixel.
        for (int i = 0; i < 8; ++i) ASSERT_EQ(got[i], Hypot(x[i], y[i])) << "Hypot of " << x[i] << ", " << y[i];
        // The panels' scalar path calls the library's.
        for (int i = 0; i < 8; ++i) ASSERT_EQ(got[i], std::hypot(x[i], y[i])) << "std::hypot of " << x[i] << ", " << y[i];
        _mm256_store_ps(got, Clamp01x8(_mm256_load_ps(f), _mm256_setzero_ps(), _mm256_set1_ps(1)));
        for (int i = 0; i < 8; ++i) ASSERT_EQ(got[i], Clamp01(f[i])) << "Clamp01 of " << f[i];
    }
}

TEST(SimdHelpersTest, EachEightLaneHelperGivesItsScalarTwinsResults) {
    if (!Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    std::mt19937 random(11);
    // The checks sit in a function of their own that is marked for AVX2, entered only after the
    // test above. Its 20000 rounds of eight lanes give each helper 160000 inputs. An ASSERT that
    // fails inside returns from that function and marks this test as failed.
    CheckHelpersAvx2(random, 20000);
}

#endif

}  // namespace
}  // namespace cr::soft
