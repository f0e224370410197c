// What the window backend draws, read back from the frame: placement, turns and mirrors of sprites,
// shapes and their sectors, fill amounts, order, culling and texture uploads.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sdl/sdl_fixture.h"

namespace cr::sdl::test {
namespace {

using Rgb = std::array<int, 3>;

// Reads the first three bytes at p and leaves a fourth, alpha, alone, so p must point at three or
// more readable bytes.
Rgb RgbOf(const std::uint8_t* p) { return {p[0], p[1], p[2]}; }

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance = 12) {
    // Channels are compared one by one and the tolerance itself still passes: an expected 128
    // accepts 116 to 140. The slack absorbs rounding in blending and scaling, while the corner
    // colours stay far apart, since they differ by 255 in at least one channel. The first channel
    // that is off ends the check, with both whole colours in the message.
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[static_cast<std::size_t>(i)] - expected[static_cast<std::size_t>(i)]) > tolerance)
            return ::testing::AssertionFailure() << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                                 << "), expected (" << expected[0] << ", " << expected[1] << ", "
                                                 << expected[2] << ")";
    return ::testing::AssertionSuccess();
}

constexpr Rgb RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, WHITE{255, 255, 255}, BLACK{0, 0, 0};

// 2 x 2 pixels, one colour per corner; the image's bottom row comes first.
std::shared_ptr<Image> Corners() {
    // Four different colours make each quarter turn and each mirror give its own arrangement, so a
    // wrong direction can't pass for the right one. A symmetric picture would hide it.
    auto im = std::make_shared<Image>(2, 2);
    im->SetPixel(0, 1, {1, 0, 0, 1});  // top left: red
    im->SetPixel(1, 1, {0, 1, 0, 1});  // top right: green
    im->SetPixel(0, 0, {0, 0, 1, 1});  // bottom left: blue
    im->SetPixel(1, 0, {1, 1, 1, 1});  // bottom right: white
    return im;
}

// Opens a fresh backend and builds a fresh picture for each test, since gtest makes a new fixture
// object every time. A test may therefore change the pixels of corners without disturbing the next
// one. Items get the sprite as a raw pointer from get(), so the fixture's shared pointers have to
// outlive every draw of the test.
class DrawTest : public OffScreenTest {
protected:
    void SetUp() override {
        OffScreenTest::SetUp();
        Open();
        corners = Corners();
        // One pixel per world unit: the picture is 2 x 2 units, centred.
        sprite = Sprite::Whole(corners, 1);
    }
    // The returned reference points into list.items. A container that grows may move its items, so
    // finish setting up one item before adding the next, as the tests here do.
    DrawItem& Add(DrawList& list, DrawKind kind, Vec3 at = {}) {
        DrawItem& d = list.items.emplace_back();
        d.kind = kind;
        d.position = at;
        return d;
    }
    // Radii are in the item's own units, before its scale is applied. Angles are in degrees from
    // straight up, counter-clockwise, and start may be greater than end for a sector that runs
    // across the top.
    DrawItem& AddRing(DrawList& list, float inner, float outer, float start, float end, Color c = {1, 1, 1, 1}) {
        DrawItem& d = Add(list, DrawKind::Shape);
        d.shape = ShapeKind::Annulus;
        d.innerRadius = inner;
        d.outerRadius = outer;
        d.startAngle = start;
        d.endAngle = end;
        d.color = c;
        return d;
    }

    std::shared_ptr<Image> corners;
    std::shared_ptr<Sprite> sprite;
};

// Rotation is in degrees, positive counter-clockwise, and a negative scale mirrors that axis. The
// four colours are those seen on screen after the transform, not the corners of the image.
struct PlacementCase {
    const char* name;
    float rotation;
    Vec3 scale;
    Rgb topLeft, topRight, bottomLeft, bottomRight;  // what shows in each quarter around the position
};

// gtest finds this overload by argument lookup and prints the case's name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class SpritePlacementTest : public DrawTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SpritePlacementTest, CornersLandWhereTheTransformPutsThem) {
    const PlacementCase pc = GetParam();
    DrawList list = EmptyList();
    // The position is off centre and differs in x and y, so swapped axes or a flipped sign would
    // show. The 2 x 2 picture covers x 0 to 2 and y 1 to 3; the four probes sit in the middle of
    // its quarters, and the last one is 0.2 above its top edge.
    DrawItem& d = Add(list, DrawKind::Sprite, {1, 2, 0});
    d.sprite = sprite.get();
    d.rotation = pc.rotation;
    d.scale = pc.scale;
    const FramePixels frame = DrawAndRead(list);
    const WorldProbe at(frame);
    EXPECT_TRUE(Near(RgbOf(at(0.5f, 2.5f)), pc.topLeft)) << "top left";
    EXPECT_TRUE(Near(RgbOf(at(1.5f, 2.5f)), pc.topRight)) << "top right";
    EXPECT_TRUE(Near(RgbOf(at(0.5f, 1.5f)), pc.bottomLeft)) << "bottom left";
    EXPECT_TRUE(Near(RgbOf(at(1.5f, 1.5f)), pc.bottomRight)) << "bottom right";
    EXPECT_TRUE(Near(RgbOf(at(1.0f, 3.2f)), BLACK)) << "the picture reaches past its size";
}

// The last case fixes the order: mirror first, then turn. Mirroring gives green, red over white,
// blue; a quarter turn left then gives red, blue over green, white. Turning first and mirroring
// afterwards would give white, green over blue, red.
INSTANTIATE_TEST_SUITE_P(
    Transforms, SpritePlacementTest,
    ::testing::Values(PlacementCase{"as_is", 0, {1, 1, 1}, RED, GREEN, BLUE, WHITE},
                      // Counter-clockwise: the top-left corner moves to the bottom left.
                      PlacementCase{"quarter_turn_left", 90, {1, 1, 1}, GREEN, WHITE, RED, BLUE},
                      PlacementCase{"quarter_turn_right", -90, {1, 1, 1}, BLUE, RED, WHITE, GREEN},
                      PlacementCase{"half_turn", 180, {1, 1, 1}, WHITE, BLUE, GREEN, RED},
                      PlacementCase{"mirrored", 0, {-1, 1, 1}, GREEN, RED, WHITE, BLUE},
                      PlacementCase{"upside_down", 0, {1, -1, 1}, BLUE, WHITE, RED, GREEN},
                      PlacementCase{"mirrored_and_turned", 90, {-1, 1, 1}, RED, BLUE, GREEN, WHITE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawTest, PivotIsThePositionAndRectPicksPartOfTheImage) {
    // The right column of the picture only, hung from its bottom-left corner.
    auto column = std::make_shared<Sprite>();
    column->texture = corners;
    // The rectangle is x, y, width, height in image pixels, counted from the bottom left: one
    // pixel wide and two high, starting at the second column.
    column->rect = {1, 0, 1, 2};
    column->pixelsPerUnit = 1;
    column->pivot = {0, 0};
    DrawList list = EmptyList();
    // With the pivot at its bottom-left corner, the column covers x -1 to 0 and y -1 to 1. A
    // centred pivot would put it at y -2 to 0 instead, leaving the green probe at y 0.5 black.
    // Drawing the whole image would reach x = 1 and colour the probe at 0.5.
    Add(list, DrawKind::Sprite, {-1, -1, 0}).sprite = column.get();
    const FramePixels frame = DrawAndRead(list);
    const WorldProbe at(frame);
    EXPECT_TRUE(Near(RgbOf(at(-0.5f, 0.5f)), GREEN));
    EXPECT_TRUE(Near(RgbOf(at(-0.5f, -0.5f)), WHITE));
    EXPECT_TRUE(Near(RgbOf(at(-1.5f, -0.5f)), BLACK)) << "drawn left of its pivot";
    EXPECT_TRUE(Near(RgbOf(at(0.5f, -0.5f)), BLACK)) << "wider than its rectangle";
}

TEST_F(DrawTest, TintAndAlphaMultiplyThePicture) {
    DrawList list = EmptyList();
    DrawItem& d = Add(list, DrawKind::Sprite);
    d.sprite = sprite.get();
    // White times the tint is (1, 0.5, 0), and alpha 0.5 over black halves it to (0.5, 0.25, 0),
    // or about (128, 64, 0). Green keeps only its tinted middle channel: 1 x 0.5 x 0.5 = 0.25, or
    // about 64.
    d.color = {1, 0.5f, 0, 0.5f};
    const FramePixels frame = DrawAndRead(list);
    const WorldProbe at(frame);
    EXPECT_TRUE(Near(RgbOf(at(0.5f, -0.5f)), {128, 64, 0})) << "white, tinted, half seen over black";
    EXPECT_TRUE(Near(RgbOf(at(0.5f, 0.5f)), {0, 64, 0})) << "green";
}

TEST_F(DrawTest, LaterItemsCoverEarlierOnes) {
    DrawList list = EmptyList();
    DrawItem& under = Add(list, DrawKind::Shape);
    under.shape = ShapeKind::Disc;
    under.outerRadius = 1;
    under.color = {1, 0, 0, 1};
    DrawItem& over = Add(list, DrawKind::Sprite, {0.5f, 0, 0});
    over.sprite = sprite.get();
    const FramePixels frame = DrawAndRead(list);
    const WorldProbe at(frame);
    EXPECT_TRUE(Near(RgbOf(at(0.0f, 0.5f)), RED)) << "the sprite's top-left quarter is red anyway";
    EXPECT_TRUE(Near(RgbOf(at(1.0f, -0.5f)), WHITE)) << "the middle of its bottom-right quarter";
    EXPECT_TRUE(Near(RgbOf(at(-0.7f, 0)), RED));
}

TEST_F(DrawTest, ChangedPixelsAreDrawnAgainOnlyAfterTouch) {
    DrawList list = EmptyList();
    Add(list, DrawKind::Sprite).sprite = sprite.get();
    // What the painter in use made from the pixels: the CPU painter's new stamps this frame, or the
    // textures uploaded so far.
    auto made = [&] {
        // A null CPU painter means that the backend draws with textures. The two counters differ
        // in kind: the CPU one covers the last frame only, the upload one keeps adding up.
        const soft::SoftPainter* cpu = backend->CpuPainter();
        return cpu ? cpu->Stats().made : backend->Textures().Uploads();
    };
    DrawAndRead(list);
    EXPECT_EQ(made(), 1u);
    // Pixel (1, 0) is the white bottom-right corner, seen at world (0.5, -0.5). Setting it alone
    // doesn't refresh what was made from the image; Touch is what makes the next draw take the new
    // pixels.
    corners->SetPixel(1, 0, {0, 0, 0, 1});
    FramePixels frame = DrawAndRead(list);
    EXPECT_TRUE(Near(RgbOf(WorldProbe(frame)(0.5f, -0.5f)), WHITE)) << "redrawn without Touch";
    // Over the three draws the CPU painter reports 1, 0, 1 per frame, while the texture total goes
    // 1, 1, 2. Both say the same: nothing was made for the second draw and one thing for the
    // third.
    EXPECT_EQ(made(), backend->CpuPainter() ? 0u : 1u);
    corners->Touch();
    frame = DrawAndRead(list);
    EXPECT_TRUE(Near(RgbOf(WorldProbe(frame)(0.5f, -0.5f)), BLACK));
    EXPECT_EQ(made(), backend->CpuPainter() ? 1u : 2u);
}

struct SectorCase {
    const char* name;
    float start, end, rotation;
    std::vector<float> inside, outside;  // directions (degrees, 0 = up, counter-clockwise) at mid radius
};

void PrintTo(const SectorCase& c, std::ostream* os) { *os << c.name; }

class SectorTest : public DrawTest, public ::testing::WithParamInterface<SectorCase> {};

TEST_P(SectorTest, CoversItsAnglesBetweenItsRadii) {
    const SectorCase sc = GetParam();
    DrawList list = EmptyList();
    AddRing(list, 1, 2, sc.start, sc.end).rotation = sc.rotation;
    const FramePixels frame = DrawAndRead(list);
    const WorldProbe at(frame);
    auto probe = [&](float degrees, float radius) {
        // Angle 0 points up and angles grow counter-clockwise, hence -sin for x and cos for y: 90
        // degrees at radius 1.5 gives (-1.5, 0), to the left.
        const float r = degrees * DEG_TO_RAD;
        return RgbOf(at(-std::sin(r) * radius, std::cos(r) * radius));
    };
    for (float a : sc.inside) {
        // The ring runs from radius 1 to 2. The probes at 0.8 and 2.2 stay 0.2 units clear of its
        // edges, so that the soft rim can't affect the result.
        EXPECT_TRUE(Near(probe(a, 1.5f), WHITE)) << "missing at " << a;
        EXPECT_TRUE(Near(probe(a, 0.8f), BLACK)) << "inside the inner radius at " << a;
        EXPECT_TRUE(Near(probe(a, 2.2f), BLACK)) << "beyond the outer radius at " << a;
    }
    for (float a : sc.outside) EXPECT_TRUE(Near(probe(a, 1.5f), BLACK)) << "drawn at " << a;
}

// Where start is greater than end the sector wraps through 0: 300 to 30 covers 300 to 360 and 0 to
// 30, so -45 (that is, 315) and 20 are inside and 60 is not. In the last case a rotation of 90
// moves the sector 0 to 90 to 90 to 180, so 45, inside before the turn, must now be black.
INSTANTIATE_TEST_SUITE_P(
    Sectors, SectorTest,
    ::testing::Values(SectorCase{"whole", 0, 360, 0, {0, 90, 180, 270, 45}, {}},
                      SectorCase{"upper_left_quarter", 0, 90, 0, {10, 45, 80}, {-45, 135, 225}},
                      SectorCase{"three_quarters", 0, 270, 0, {45, 135, 225}, {315, 290}},
                      SectorCase{"across_the_top", 300, 30, 0, {-45, 0, 20}, {60, 180, 270}},
                      SectorCase{"turned_with_its_object", 0, 90, 90, {100, 135, 170}, {45, 225}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawTest, ShapeRadiiScaleWithTheObjectAndMirrorsDoNotMatter) {
    DrawList list = EmptyList();
    DrawItem& d = AddRing(list, 0.5f, 1, 0, 90);
    // The size of the scale doubles the radii from 0.5 and 1 to 1 and 2, but its sign is ignored.
    // Sector 0 to 90 stays at the upper left, where (-1.06, 1.06) lies at radius 1.5 and 45
    // degrees.
    d.scale = {-2, 2, 1};
    const FramePixels frame = DrawAndRead(list);
    const WorldProbe at(frame);
    EXPECT_TRUE(Near(RgbOf(at(-1.06f, 1.06f)), WHITE)) << "at radius 1.5, up-left";
    EXPECT_TRUE(Near(RgbOf(at(1.06f, 1.06f)), BLACK)) << "a mirror moved the sector";
}

TEST_F(DrawTest, ShapeEdgesAreSoft) {
    DrawList list = EmptyList();
    DrawItem& d = Add(list, DrawKind::Shape);
    d.shape = ShapeKind::Disc;
    d.outerRadius = 1.23f;
    const FramePixels frame = DrawAndRead(list);
    // Somewhere on the rim, pixels are neither background nor shape.
    int partial = 0;
    for (int x = 0; x < frame.width; ++x) {
        // A row 40 pixels above the centre crosses the rim once on each side, so a soft edge gives
        // at least one in-between pixel at either crossing. The limits 20 and 235 keep nearly
        // black and nearly white pixels from counting.
        const int v = frame.At(x, frame.height / 2 - 40)[0];
        if (v > 20 && v < 235) ++partial;
    }
    EXPECT_GE(partial, 2) << "the disc's edge is hard";
}

TEST_F(DrawTest, RoundedRectLeavesItsCornersOut) {
    DrawList list = EmptyList();
    DrawItem& d = Add(list, DrawKind::Shape);
    d.shape = ShapeKind::RoundedRect;
    d.width = 3;
    d.height = 2;
    d.cornerRadius = 0.5f;
    const FramePixels frame = DrawAndRead(list);
    const WorldProbe at(frame);
    // The corner's arc is centred on (-1, 0.5) with radius 0.5. The probe is 0.45 away from that
    // centre on both axes, about 0.64 in all, so it lies outside the arc, though a plain 3 x 2
    // rectangle would cover it.
    EXPECT_TRUE(Near(RgbOf(at(-1.45f, 0.95f)), BLACK)) << "corner";
    EXPECT_TRUE(Near(RgbOf(at(1.45f, -0.95f)), BLACK)) << "corner";
    EXPECT_TRUE(Near(RgbOf(at(-1.4f, 0)), WHITE)) << "left edge";
    EXPECT_TRUE(Near(RgbOf(at(0, 0.9f)), WHITE)) << "top edge";
    EXPECT_TRUE(Near(RgbOf(at(1.6f, 0)), BLACK)) << "wider than asked";
}

struct FillCase {
    const char* name;
    FillMethod method;
    float amount;
    std::vector<Vec2> filled, empty;  // points of a 2 x 2 image centred on the origin
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillTest : public DrawTest, public ::testing::WithParamInterface<FillCase> {};

// The same fills for a plain panel and for a picture.
TEST_P(FillTest, DrawsOnlyTheFilledPart) {
    const FillCase fc = GetParam();
    for (const bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "picture" : "panel");
        DrawList list = EmptyList();
        DrawItem& d = Add(list, DrawKind::Image);
        d.width = d.height = 2;
        d.fillMethod = fc.method;
        d.fillAmount = fc.amount;
        // Without a sprite the same item is drawn as a plain panel, so both passes share their
        // size, fill and probe points.
        if (picture) d.sprite = sprite.get();
        const FramePixels frame = DrawAndRead(list);
        const WorldProbe at(frame);
        // Filled points only have to differ from black, because the picture shows another colour
        // in each quarter than the panel does. This works as long as no corner of the picture is
        // black.
        for (Vec2 p : fc.filled) EXPECT_FALSE(Near(RgbOf(at(p.x, p.y)), BLACK)) << "empty at " << p.x << ", " << p.y;
        for (Vec2 p : fc.empty) EXPECT_TRUE(Near(RgbOf(at(p.x, p.y)), BLACK)) << "filled at " << p.x << ", " << p.y;
    }
}

// The image spans -1 to 1, so a horizontal fill ends at -1 + 2 x amount: 0.25 ends at -0.5,
// between the probes at -0.8 and -0.3, and 0.75 ends at 0.5, between 0.3 and 0.8. Radial fills add
// whole quarters here: top right, bottom right, then bottom left.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(FillCase{"full", FillMethod::Horizontal, 1, {{-0.9f, 0.9f}, {0.9f, -0.9f}}, {{1.1f, 0}}},
                      FillCase{"quarter_from_the_left", FillMethod::Horizontal, 0.25f, {{-0.8f, 0.5f}, {-0.8f, -0.5f}},
                               {{-0.3f, 0.5f}, {0.5f, 0}}},
                      FillCase{"three_quarters_from_the_left", FillMethod::Horizontal, 0.75f, {{0.3f, 0.5f}},
                               {{0.8f, 0.5f}, {0.8f, -0.5f}}},
                      // Radial fills run clockwise from the top.
                      FillCase{"radial_quarter", FillMethod::Radial, 0.25f, {{0.5f, 0.5f}},
                               {{-0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}}},
                      FillCase{"radial_half", FillMethod::Radial, 0.5f, {{0.5f, 0.5f}, {0.5f, -0.5f}},
                               {{-0.5f, 0.5f}, {-0.5f, -0.5f}}},
                      FillCase{"radial_three_quarters", FillMethod::Radial, 0.75f,
                               {{0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}}, {{-0.5f, 0.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawTest, PictureFillShowsThePictureWhereItIs) {
    DrawList list = EmptyList();
    DrawItem& d = Add(list, DrawKind::Image);
    d.width = d.height = 2;
    d.sprite = sprite.get();
    d.fillMethod = FillMethod::Radial;
    // Half a radial fill leaves the right half, which must still show the picture's right column,
    // green over white. The fill cuts the picture and doesn't move or turn what remains.
    d.fillAmount = 0.5f;
    const FramePixels frame = DrawAndRead(list);
    const WorldProbe at(frame);
    EXPECT_TRUE(Near(RgbOf(at(0.5f, 0.5f)), GREEN));
    EXPECT_TRUE(Near(RgbOf(at(0.5f, -0.5f)), WHITE));
}

TEST_F(DrawTest, PanelHasRoundedCorners) {
    DrawList list = EmptyList();
    DrawItem& d = Add(list, DrawKind::Image);
    d.width = 4;
    d.height = 2;
    d.cornerRadius = 0.6f;
    d.color = {0, 0, 1, 1};
    const FramePixels frame = DrawAndRead(list);
    const WorldProbe at(frame);
    // The arc of this corner is centred on (-1.4, 0.4) with radius 0.6, and the probe is about
    // 0.78 from there, so it's cut off although it lies within the 4 x 2 panel.
    EXPECT_TRUE(Near(RgbOf(at(-1.95f, 0.95f)), BLACK));
    EXPECT_TRUE(Near(RgbOf(at(-1.9f, 0)), BLUE));
    EXPECT_TRUE(Near(RgbOf(at(0, -0.9f)), BLUE));
}

// The view is 5.625 x 10 units: items that reach into it are drawn, the rest skipped before any work.
TEST_F(DrawTest, ItemsOutsideTheViewAreSkipped) {
    DrawList list = EmptyList();
    Add(list, DrawKind::Sprite, {3.5f, 0, 0}).sprite = sprite.get();   // reaches in to x = 2.5
    Add(list, DrawKind::Sprite, {4.0f, 0, 0}).sprite = sprite.get();   // starts at 3.0
    Add(list, DrawKind::Sprite, {0, -6.5f, 0}).sprite = sprite.get();  // ends at -5.5
    AddRing(list, 0.5f, 1, 0, 360).position = {0, 5.8f, 0};          // reaches down to 4.8
    AddRing(list, 0.5f, 1, 0, 360).position = {-4.0f, 0, 0};
    // The item stores a pointer to the string, and the copied list shares it, so the string has to
    // outlive both draws.
    static const std::string far = "far away";
    DrawItem& text = Add(list, DrawKind::Text, {0, 9, 0});
    text.text = &far;
    text.fontSize = 0.5f;
    DrawList shifted = list;
    DrawAndRead(list);
    // The view reaches 2.8125 to each side and 5 up and down. The sprite starting at 2.5 and the
    // ring reaching down to 4.8 are drawn. The sprite starting at 3.0, the one ending at -5.5, the
    // ring ending at -3 and the text at height 9 make the four skipped.
    EXPECT_EQ(backend->LastPaint().drawn, 2u);
    EXPECT_EQ(backend->LastPaint().skipped, 4u);
    EXPECT_EQ(backend->Texts().Renders(), 0u) << "off-screen text was rasterised";

    // The same items seen from a camera moved right: now the far sprite is in view and the near one is not.
    shifted.cameraPosition = {4, 0, 0};
    const FramePixels frame = DrawAndRead(shifted);
    // World (3.5, -0.5): the bottom-left quarter of the sprite at x = 4, now in the middle of the view.
    EXPECT_TRUE(Near(RgbOf(WorldProbe(frame)(-0.5f, -0.5f)), BLUE));
}

TEST_F(DrawTest, ScreenshotIsTheFrameJustDrawn) {
    DrawList list = EmptyList();
    list.background = {1, 0, 0, 1};
    backend->Draw(list);
    list.background = {0, 0, 1, 1};
    const std::string path = TempFile("screenshot_test.png");
    // The two draws differ in background, red and then blue, so a picture left over from the first
    // would be noticed. Saving doesn't use the frame up: ReadLastFrame still succeeds afterwards.
    backend->Draw(list);
    std::string error;
    ASSERT_TRUE(backend->SaveScreenshot(path, error)) << error;
    // Removing the file both cleans up and proves that it was written, since remove returns 0 only
    // on success.
    EXPECT_EQ(std::remove(path.c_str()), 0) << "no file at " << path;
    FramePixels read;
    ASSERT_TRUE(backend->ReadLastFrame(read, error)) << error;
    EXPECT_EQ(read.width, 540);
    EXPECT_EQ(read.height, 960);
    EXPECT_TRUE(Near(RgbOf(read.At(270, 480)), BLUE));

    InputState in;
    float dt = 0;
    backend->Frame(in, dt);  // shows the frame; its pixels are gone
    EXPECT_FALSE(backend->ReadLastFrame(read, error));
    EXPECT_FALSE(error.empty());
}

// In a window of another shape the picture is the game's area only, at the window's resolution.
TEST_F(DrawTest, ScreenshotOfALetterboxedWindowIsTheGameArea) {
    SDL_SetWindowSize(backend->Window(), 1200, 1920);  // the game fills 1080 x 1920 from x = 60
    InputState in;
    float dt = 0;
    // Frame runs between the resize and the drawing, so the resize can be handled before the
    // picture is laid out.
    backend->Frame(in, dt);
    DrawList list = EmptyList();
    // The sprite's left edge on the view's left edge (x = -2.8125).
    Add(list, DrawKind::Sprite, {-1.8125f, 0, 0}).sprite = sprite.get();
    const FramePixels frame = DrawAndRead(list);
    ASSERT_EQ(frame.width, 1080);
    ASSERT_EQ(frame.height, 1920);
    // Rows through the middles of the picture's quarters, 96 pixels above and below the centre.
    EXPECT_TRUE(Near(RgbOf(frame.At(4, 864)), RED)) << "the bar to the left is in the picture";
    EXPECT_TRUE(Near(RgbOf(frame.At(4, 1056)), BLUE));
    // 1080 pixels for 5.625 units make 192 per unit, so the 2-unit sprite fills columns 0 to 383.
    // Column 380 is just inside its right edge and 390 just past it, which also pins down the
    // scale.
    EXPECT_TRUE(Near(RgbOf(frame.At(380, 864)), GREEN));
    EXPECT_TRUE(Near(RgbOf(frame.At(390, 864)), BLACK));
}

TEST_F(DrawTest, ScreenshotWithoutAFrameFails) {
    std::string error;
    // The fixture has opened the backend but nothing has been drawn yet. The call has to return
    // false and explain itself in error, and the test relies on the word "nothing" in that
    // message.
    EXPECT_FALSE(backend->SaveScreenshot(TempFile("never.png"), error));
    EXPECT_NE(error.find("nothing"), std::string::npos) << error;
}

}  // namespace
}  // namespace cr::sdl::test
