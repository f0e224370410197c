// The ring as the CPU painter turns it: the real segment picture and health shade, placed as the painter
// places them on the phone screens the game is measured at and turned to angles a drag reaches, give the
// same stamps on the vector path as on the plain pixel-by-pixel one, bit for bit. The vector path is what
// draws every turning frame; the plain one is the reference (and what the browser runs).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/item_transform.h"
#include "platform/draw/simd.h"
#include "platform/draw/soft_raster.h"
#include "scene/ring_art.h"

namespace cr::scene {
namespace {

using soft::Placement;
using soft::Simd;
using soft::Stamp;

::testing::AssertionResult SamePixels(const Stamp& a, const Stamp& b) {
    if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height)
        return ::testing::AssertionFailure() << "bounds differ";
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if (a.pixels[i] != b.pixels[i])
            return ::testing::AssertionFailure() << "pixel " << i % static_cast<std::size_t>(a.width) << ","
                                                 << i / static_cast<std::size_t>(a.width) << ": " << std::hex
                                                 << b.pixels[i] << " against " << a.pixels[i];
        drawn += a.pixels[i] != 0;
    }
    if (drawn == 0) return ::testing::AssertionFailure() << "nothing drawn: the stamp shows no ring";
    return ::testing::AssertionSuccess();
}

struct Screen {
    const char* name;
    float pixelsPerUnit;  // a 9:16 screen shows 10 units from top to bottom
    int halving;          // the painter samples the picture halved this often at that size
};

constexpr Screen SCREENS[] = {{"540x960", 96, 1}, {"1080x1920", 192, 0}, {"1440x2560", 256, 0}};
// Turns of the ring a drag reaches, off the segments' 30 degree steps (the benchmark's step among them).
constexpr float TURNS[] = {0, 2.9537f, 17.3f, 44.9f, 133.7f, 271.5f, -30.2f};

ItemTransform At(const Screen& screen, float degrees) {
    // The ring's centre where the play view puts it, a little off the pixel grid as on a real screen.
    const ViewMapping view{{0, 0}, screen.pixelsPerUnit, 540.3f, 960.6f};
    return view.Item({0.02f, -0.01f, 0}, degrees, 1, 1);
}

TEST(RingStamps, TurnedSegmentsAreThePlainPathsPixels) {
    if (!soft::Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    const auto sprite = SegmentSprite();
    std::vector<soft::Picture> levels(2);
    soft::PictureOf(*sprite->texture, levels[0]);
    soft::HalfOf(levels[0], levels[1]);
    const Vec2 pivot = sprite->PivotUnits();
    const Rect local{-pivot.x, -pivot.y, sprite->rect.w / sprite->pixelsPerUnit, sprite->rect.h / sprite->pixelsPerUnit};
    for (const Screen& screen : SCREENS) {
        const soft::Picture& picture = levels[static_cast<std::size_t>(screen.halving)];
        const float scale = 1.0f / static_cast<float>(1 << screen.halving);
        const Rect region{0, 0, sprite->rect.w * scale, sprite->rect.h * scale};
        for (float turn : TURNS)
            for (int k = 0; k < RING_SEGMENTS; k += 5) {
                const ItemTransform xf = At(screen, turn + static_cast<float>(k) * RING_SEGMENT_DEGREES);
                const Placement at{xf.axisX, xf.axisY, local};
                const Color tint = RING_PALETTE[static_cast<std::size_t>(k) % RING_PALETTE.size()];
                Stamp plain, vector;
                soft::StampBounds(at, plain);
                vector = plain;
                soft::SamplePicture(picture, region, at, tint, plain, Simd::Scalar);
                soft::SamplePicture(picture, region, at, tint, vector, Simd::Avx2);
                EXPECT_TRUE(SamePixels(plain, vector)) << screen.name << ", segment " << k << " at " << turn << " degrees";
            }
    }
}

TEST(RingStamps, TurnedHealthShadesAreThePlainPathsPixels) {
    if (!soft::Supports(Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    // The shade as the ring's Life display sets it: from its inner radius (full health, a heal level's
    // start, none) out to just past the band, over the segment's 30 degrees.
    const float size = 2 * RING_OUTER_RADIUS, half = RING_SEGMENT_DEGREES * 0.5f;
    const float zero = RING_INNER_RADIUS / size, top = 0.5f;
    for (const float health : {1.0f, 0.1f, 0.0f}) {
        const soft::Ring ring{(zero + (top - zero) * health) * size, (top + 0.01f) * size, -half, half};
        for (const Screen& screen : SCREENS)
            for (float turn : TURNS) {
                const ItemTransform xf = At(screen, turn + 7 * RING_SEGMENT_DEGREES);
                const Placement at{xf.axisX, xf.axisY, soft::RingBox(ring)};
                Stamp plain, vector;
                soft::StampBounds(at, plain);
                vector = plain;
                soft::StampRing(ring, at, {0.02f, 0.02f, 0.05f, 1}, plain, Simd::Scalar);
                soft::StampRing(ring, at, {0.02f, 0.02f, 0.05f, 1}, vector, Simd::Avx2);
                EXPECT_TRUE(SamePixels(plain, vector)) << screen.name << ", health " << health << " at " << turn << " degrees";
            }
    }
}

}  // namespace
}  // namespace cr::scene
