// The CPU drawing primitives: blending stamps onto a frame, sampling pictures through a placement, and
// the coverage of rings and panels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/draw/soft_raster.h"

namespace cr::soft {
namespace {

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

std::string Hex(std::uint32_t rgb) {
    char s[16];
    std::snprintf(s, sizeof s, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return s;
}

::testing::AssertionResult RgbNear(std::uint32_t actual, std::uint32_t expected, int tolerance = 1) {
    for (int shift : {16, 8, 0})
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure() << "got " << Hex(actual) << ", expected " << Hex(expected);
    return ::testing::AssertionSuccess();
}

struct Frame {
    std::vector<std::uint32_t> pixels;
    Canvas canvas;
    Frame(int w, int h, std::uint32_t rgb) : pixels(static_cast<std::size_t>(w * h), rgb) {
        canvas = {pixels.data(), w, h, w};
    }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * canvas.width + x)]; }
};

Stamp OnePixelStamps(std::vector<std::uint32_t> row) {
    Stamp s;
    s.width = static_cast<int>(row.size());
    s.height = 1;
    s.pixels = std::move(row);
    // Not sealed: a clear run must reach the blending loop, not be cut away.
    s.opaque = std::all_of(s.pixels.begin(), s.pixels.end(), [](std::uint32_t p) { return p >= 0xFF000000u; });
    return s;
}

struct BlendCase {
    const char* name;
    std::uint32_t src;  // premultiplied
    int alpha;          // the item's own alpha, 0..255
    std::uint32_t expected;
};

class BlendTest : public ::testing::TestWithParam<BlendCase> {};

// Every case is put down as a run of seven equal pixels over a grey frame, so the four-at-a-time,
// two-at-a-time and single-pixel paths all meet it.
TEST_P(BlendTest, PremultipliedOverTheFrame) {
    const BlendCase& c = GetParam();
    Frame f(9, 1, 0x00808080);
    Put(OnePixelStamps(std::vector<std::uint32_t>(7, c.src)), 1, 0, c.alpha, f.canvas);
    for (int x = 1; x < 8; ++x) EXPECT_TRUE(RgbNear(f.At(x, 0), c.expected)) << "pixel " << x;
    EXPECT_TRUE(RgbNear(f.At(0, 0), 0x808080, 0)) << "left of the stamp";
    EXPECT_TRUE(RgbNear(f.At(8, 0), 0x808080, 0)) << "right of the stamp";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlendTest,
    ::testing::Values(BlendCase{"ClearLeavesTheFrame", 0x00000000, 255, 0x808080},
                      BlendCase{"OpaqueReplaces", 0xFFFF0000, 255, 0xFF0000},
                      BlendCase{"HalfRedOverGrey", 0x80800000, 255, 0xC04040},
                      BlendCase{"ItemAlphaScalesOpaque", 0xFF0000FF, 128, 0x4040C0},
                      BlendCase{"ItemAlphaScalesHalf", 0x80008000, 128, 0x60A060},
                      BlendCase{"ItemAlphaZeroDrawsNothing", 0xFFFFFFFF, 0, 0x808080}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PutTest, StampsPartlyOffTheFrameAreCut) {
    Frame f(4, 4, 0);
    Stamp s;
    s.x = -1;
    s.y = -1;
    s.width = s.height = 3;
    s.pixels.assign(9, 0xFFFFFFFF);
    s.Seal();
    // Anchored at the top-left corner: only the 2 x 2 pixels inside the frame change.
    Put(s, 0, 0, 255, f.canvas);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(RgbNear(f.At(x, y), x < 2 && y < 2 ? 0xFFFFFF : 0, 0)) << x << "," << y;
    // Wholly outside on every side: nothing changes (and nothing is read out of bounds).
    Frame g(4, 4, 0);
    for (auto [ax, ay] : {std::pair{-3, 0}, {5, 0}, {0, -3}, {0, 5}}) Put(s, ax, ay, 255, g.canvas);
    for (std::uint32_t p : g.pixels) EXPECT_EQ(p & 0xFFFFFF, 0u);
}

// A picture of four known pixels (row 0 at the top): red, green / blue, white.
Picture Quad() {
    Picture p;
    p.width = p.height = 2;
    p.pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    return p;
}

TEST(SealTest, TheClearBorderIsCutAndWhatIsLeftMayBeOpaque) {
    Stamp s;
    s.x = -2;
    s.y = -1;
    s.width = 4;
    s.height = 3;
    s.pixels = {0, 0, 0, 0,  //
                0, 0xFF0000FF, 0xFF00FF00, 0,
                0, 0, 0, 0};
    s.Seal();
    EXPECT_EQ(s.x, -1);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.width, 2);
    EXPECT_EQ(s.height, 1);
    EXPECT_EQ(s.pixels, (std::vector<std::uint32_t>{0xFF0000FF, 0xFF00FF00}));
    EXPECT_TRUE(s.opaque);
    // Put down, it lands where the uncut stamp would have put those pixels.
    Frame f(4, 3, 0);
    Put(s, 2, 1, 255, f.canvas);
    EXPECT_TRUE(RgbNear(f.At(1, 1), 0x0000FF, 0));
    EXPECT_TRUE(RgbNear(f.At(2, 1), 0x00FF00, 0));
    // A stamp with nothing in it is empty; one with a see-through pixel is not opaque.
    auto sealed = [](std::vector<std::uint32_t> row) {
        Stamp r = OnePixelStamps(std::move(row));
        r.Seal();
        return r;
    };
    EXPECT_EQ(sealed({0, 0}).width, 0);
    EXPECT_FALSE(sealed({0, 0}).opaque);
    EXPECT_FALSE(sealed({0xFFFFFFFF, 0x80808080}).opaque);
}

TEST(SealTest, EachRowKnowsItsClearEndsAndItsLongestOpaqueRun) {
    constexpr std::uint32_t O = 0xFF102030, H = 0x80101010;
    Stamp s;
    s.width = 7;
    s.height = 4;
    s.pixels = {0, H, O, O, H, O, 0,  //
                0, 0, 0, 0, 0, 0, 0,  //
                O, O, H, O, O, O, H,  //
                0, 0, 0, H, 0, 0, 0};
    s.Seal();
    ASSERT_EQ(s.width, 7);
    ASSERT_EQ(s.rows.size(), 4u);
    auto row = [&](int y) {
        const Stamp::Row& r = s.rows[static_cast<std::size_t>(y)];
        return std::vector<int>{r.begin, r.end, r.opaqueBegin, r.opaqueEnd};
    };
    EXPECT_EQ(row(0), (std::vector<int>{1, 6, 2, 4}));
    EXPECT_EQ(row(1), (std::vector<int>{0, 0, 0, 0})) << "a clear row inside the stamp";
    EXPECT_EQ(row(2), (std::vector<int>{0, 7, 3, 6})) << "the longer of two runs";
    EXPECT_EQ(row(3), (std::vector<int>{3, 4, 0, 0})) << "no opaque pixel";
    EXPECT_FALSE(s.opaque);
}

// Putting a stamp down row by row (clear ends skipped, the opaque run copied), and onto a clip cleared
// first, gives what blending every pixel gives; nothing outside the clip changes.
struct ClipCase {
    const char* name;
    PixelRect clip;
    int alpha;
};

class PutClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(PutClipTest, RowsAndFillGiveThePixelsOfABlendOfEveryPixel) {
    const ClipCase& c = GetParam();
    // A soft-edged disc 21 pixels across with an opaque middle, anchored so it hangs off the left edge.
    Stamp disc;
    disc.x = -10;
    disc.y = -10;
    disc.width = disc.height = 21;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            const float d = std::hypot(static_cast<float>(x - 10), static_cast<float>(y - 10));
            const auto a = static_cast<std::uint32_t>(std::clamp(10.5f - d, 0.0f, 1.0f) * 255.0f);
            disc.pixels.push_back(a << 24 | (a / 2) << 8);
        }
    const Stamp unsealed = disc;  // no rows: blended pixel by pixel below
    disc.Seal();
    ASSERT_FALSE(disc.rows.empty());
    const std::uint32_t background = 0x00336699;
    const PixelRect clip = c.clip.Within({0, 0, 24, 20});
    // The references: every pixel of the clip on its own, over the frame or over the clip cleared.
    auto reference = [&](bool cleared) {
        Frame f(24, 20, 0x00777777);
        if (cleared) Fill(f.canvas, background, c.clip);
        for (int y = clip.y0; y < clip.y1; ++y)
            for (int x = clip.x0; x < clip.x1; ++x) Put(unsealed, 7, 9, c.alpha, f.canvas, {x, y, x + 1, y + 1});
        return f;
    };
    const Frame over = reference(false), onCleared = reference(true);
    Frame put(24, 20, 0x00777777), onFill(24, 20, 0x00777777);
    Put(disc, 7, 9, c.alpha, put.canvas, c.clip);
    PutOnFill(disc, 7, 9, c.alpha, background, onFill.canvas, c.clip);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) {
            EXPECT_EQ(put.At(x, y), over.At(x, y)) << "over the frame, at " << x << "," << y;
            EXPECT_EQ(onFill.At(x, y), onCleared.At(x, y)) << "on the fill, at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PutClipTest,
    ::testing::Values(ClipCase{"WholeFrame", {0, 0, 24, 20}, 255}, ClipCase{"WholeFrameFaded", {0, 0, 24, 20}, 140},
                      ClipCase{"ThroughTheOpaqueMiddle", {3, 5, 11, 13}, 255},
                      ClipCase{"OneColumnOfTheSoftEdge", {16, 0, 17, 20}, 255},
                      ClipCase{"BesideTheStamp", {18, 2, 24, 6}, 255}, ClipCase{"BeyondTheFrame", {-5, -5, 40, 40}, 255},
                      ClipCase{"Empty", {5, 5, 5, 9}, 255}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SampleTest, OnePixelPerPictureCopiesItExactly) {
    // Local units of one pixel, y up; the picture covers (-1, -1)..(1, 1) around the anchor corner.
    const Placement at{{1, 0}, {0, -1}, {-1, -1, 2, 2}};
    Stamp s;
    StampBounds(at, s);
    SamplePicture(Quad(), {0, 0, 2, 2}, at, {1, 1, 1, 1}, s);
    Frame f(4, 4, 0);
    Put(s, 2, 2, 255, f.canvas);
    EXPECT_TRUE(RgbNear(f.At(1, 1), 0xFF0000, 0));
    EXPECT_TRUE(RgbNear(f.At(2, 1), 0x00FF00, 0));
    EXPECT_TRUE(RgbNear(f.At(1, 2), 0x0000FF, 0));
    EXPECT_TRUE(RgbNear(f.At(2, 2), 0xFFFFFF, 0));
    // Outside the picture stays clear.
    EXPECT_TRUE(RgbNear(f.At(0, 0), 0, 0));
    EXPECT_TRUE(RgbNear(f.At(3, 3), 0, 0));
}

TEST(SampleTest, AQuarterTurnMovesEveryCornerOnAndTintMultiplies) {
    // Turned a quarter counter-clockwise (x axis now points up the screen), 10 pixels per unit.
    const Placement at{{0, -10}, {-10, 0}, {-1, -1, 2, 2}};
    Stamp s;
    StampBounds(at, s);
    SamplePicture(Quad(), {0, 0, 2, 2}, at, {1, 0.5f, 1, 1}, s);
    Frame f(40, 40, 0);
    Put(s, 20, 20, 255, f.canvas);
    // Top-left red goes to the bottom-left, top-right green to the top-left (green halved by the
    // tint), bottom-right white to the top-right.
    EXPECT_TRUE(RgbNear(f.At(14, 26), 0xFF0000, 2));
    EXPECT_TRUE(RgbNear(f.At(14, 14), 0x008000, 2));
    EXPECT_TRUE(RgbNear(f.At(26, 14), 0xFF80FF, 2));
    EXPECT_TRUE(RgbNear(f.At(26, 26), 0x0000FF, 2));
}

TEST(SampleTest, ARegionShowsOnlyItsPartAndItsEdgesAreSoft) {
    // The right column of the picture (green over white) stretched over 1 x 2 units at 8 pixels a
    // unit, starting half a pixel into the frame's pixel column 5.
    const Placement at{{8, 0}, {0, -8}, {0.0625f, 0, 1, 2}};
    Stamp s;
    StampBounds(at, s);
    SamplePicture(Quad(), {1, 0, 1, 2}, at, {1, 1, 1, 1}, s);
    Frame f(20, 20, 0);
    Put(s, 5, 18, 255, f.canvas);
    EXPECT_TRUE(RgbNear(f.At(9, 4), 0x00FF00, 0));
    EXPECT_TRUE(RgbNear(f.At(9, 14), 0xFFFFFF, 0));
    // No red from the column beside the region bleeds into the green, right up to its edge (lower
    // down, the white below blends in as it should).
    for (int y = 2; y < 6; ++y) EXPECT_EQ(Channel(f.At(6, y), 16), 0) << "row " << y;
    // The columns the outline halves are half covered, the ones beyond it clear.
    EXPECT_TRUE(RgbNear(f.At(5, 4), 0x008000, 2));
    EXPECT_TRUE(RgbNear(f.At(13, 4), 0x008000, 2));
    EXPECT_TRUE(RgbNear(f.At(4, 4), 0, 0));
    EXPECT_TRUE(RgbNear(f.At(14, 4), 0, 0));
}

TEST(HalfTest, EachPixelIsTheMeanOfItsFourAndOddSidesRoundUp) {
    Picture p;
    p.width = 3;
    p.height = 1;
    p.pixels = {0xFF000000, 0xFFFFFFFF, 0x80808080};
    Picture h;
    HalfOf(p, h);
    ASSERT_EQ(h.width, 2);
    ASSERT_EQ(h.height, 1);
    EXPECT_EQ(h.pixels[0], 0xFF808080u);  // black and white
    EXPECT_EQ(h.pixels[1], 0x80808080u);  // the lone last pixel, repeated
}

struct RingCase {
    const char* name;
    Ring ring;
    Vec2 at;
    float expected;
};

class RingTest : public ::testing::TestWithParam<RingCase> {};

TEST_P(RingTest, Coverage) {
    const RingCase& c = GetParam();
    EXPECT_NEAR(RingCoverage(c.ring, c.at, 0.1f), c.expected, 0.02f);
}

// Angles run counter-clockwise from the top: (0, 1) is at 0 degrees, (-1, 0) at 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, RingTest,
    ::testing::Values(RingCase{"InsideTheBand", {1, 2}, {0, 1.5f}, 1}, RingCase{"InTheHole", {1, 2}, {0, 0.5f}, 0},
                      RingCase{"BeyondTheBand", {1, 2}, {2.5f, 0}, 0},
                      RingCase{"OnTheOuterEdge", {1, 2}, {0, -2}, 0.5f},
                      RingCase{"DiscCentre", {0, 1}, {0, 0}, 1},
                      RingCase{"WithinTheSector", {1, 2, 0, 90}, {-1.06f, 1.06f}, 1},
                      RingCase{"PastTheSectorsEnd", {1, 2, 0, 90}, {-1.06f, -1.06f}, 0},
                      RingCase{"BeforeTheSectorsStart", {1, 2, 0, 90}, {1.06f, 1.06f}, 0},
                      RingCase{"OnTheStartEdge", {1, 2, 0, 90}, {0, 1.5f}, 0.5f},
                      RingCase{"MoreThanHalfATurnCoversTheFarSide", {1, 2, 0, 270}, {0, -1.5f}, 1},
                      RingCase{"MoreThanHalfATurnLeavesItsGap", {1, 2, 0, 270}, {1.06f, 1.06f}, 0},
                      RingCase{"NegativeStartWrapsRound", {1, 2, -45, 45}, {0, 1.5f}, 1},
                      RingCase{"BandThinnerThanAPixelShowsFaintly", {1.5f, 1.52f}, {0, 1.51f}, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

struct PanelCase {
    const char* name;
    Panel panel;
    Vec2 at;
    float expected;
};

class PanelTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelTest, Coverage) {
    const PanelCase& c = GetParam();
    EXPECT_NEAR(PanelCoverage(c.panel, c.at, 0.1f), c.expected, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelTest,
    ::testing::Values(PanelCase{"Middle", {4, 2, 0.5f}, {0, 0}, 1},
                      PanelCase{"EdgeMidpoint", {4, 2, 0.5f}, {0, 1}, 0.5f},
                      PanelCase{"RoundedCornerIsCut", {4, 2, 0.5f}, {1.95f, 0.95f}, 0},
                      PanelCase{"SquareCornerIsKept", {4, 2, 0}, {1.9f, 0.9f}, 1},
                      PanelCase{"HorizontalFillKeepsTheLeft", {4, 2, 0, 0.25f}, {-1.5f, 0}, 1},
                      PanelCase{"HorizontalFillCutsTheRest", {4, 2, 0, 0.25f}, {0, 0}, 0},
                      PanelCase{"RadialFillStartsClockwiseFromTheTop", {2, 2, 0, 0.3f, true}, {0.5f, 0.3f}, 1},
                      PanelCase{"RadialFillHasNotReachedTheLeft", {2, 2, 0, 0.3f, true}, {-0.5f, 0}, 0},
                      PanelCase{"RadialFillPastHalfCoversTheBottom", {2, 2, 0, 0.6f, true}, {0, -0.5f}, 1},
                      PanelCase{"NothingFilledCoversNothing", {2, 2, 0, 0}, {0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StampShapeTest, RingStampIsTheColourTimesCoverage) {
    // 20 pixels per unit; a full ring in pure green whose outer edge (40.5 pixels out) runs through
    // the centres of a row of pixels.
    const Placement at{{20, 0}, {0, -20}, {-2.025f, -2.025f, 4.05f, 4.05f}};
    Stamp s;
    StampBounds(at, s);
    StampRing({1, 2.025f}, at, {0, 1, 0, 1}, s);
    Frame f(100, 100, 0x00FFFFFF);
    Put(s, 50, 50, 255, f.canvas);
    EXPECT_TRUE(RgbNear(f.At(50, 20), 0x00FF00, 0));   // 1.5 units above the centre
    EXPECT_TRUE(RgbNear(f.At(50, 50), 0xFFFFFF, 0));   // the hole
    EXPECT_TRUE(RgbNear(f.At(50, 5), 0xFFFFFF, 0));    // outside
    EXPECT_TRUE(RgbNear(f.At(50, 9), 0x80FF80, 8));    // straddling the outer edge: half covered
}

}  // namespace
}  // namespace cr::soft
