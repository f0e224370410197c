// The generated ring as the scene builds it: its structure, the segment pictures, and colour queries
// against the real pixels while the ring turns.

#include <gtest/gtest.h>

#include <string>

#include "ring/color_per_pixel_detection_with_rotation.h"
#include "ring/touch_control.h"
#include "ring_fixture.h"

namespace cr {
namespace {

using testing_ring::AtAngle;

// Arcs of every kind, and a single-segment one, so each segment's answer is distinct from its neighbours'.
constexpr const char* MIXED_LEVEL = R"({
  "GOAL_TYPE": "REACH_SCORE", "GOAL_SCORE": 100, "COLOR_SET": [0, 1, 2, 3],
  "ARCS": [
    {"COLOR_TYPE": "TYPE_1", "SUB_ARCS": [0, 1, 2]},
    {"COLOR_TYPE": "TYPE_2", "SUB_ARCS": [3, 4]},
    {"COLOR_TYPE": "TYPE_3", "SUB_ARCS": [5, 6, 7]},
    {"COLOR_TYPE": "DEAD_ZONE", "SUB_ARCS": [8, 9]},
    {"COLOR_TYPE": "TYPE_4", "SUB_ARCS": [10]},
    {"COLOR_TYPE": "TYPE_1", "SUB_ARCS": [11]}
  ]})";

ColorType TypeOfSegment(int k) {
    constexpr ColorType types[] = {ColorType::TYPE_1, ColorType::TYPE_1, ColorType::TYPE_1,    ColorType::TYPE_2,
                                   ColorType::TYPE_2, ColorType::TYPE_3, ColorType::TYPE_3,    ColorType::TYPE_3,
                                   ColorType::DEAD_ZONE, ColorType::DEAD_ZONE, ColorType::TYPE_4, ColorType::TYPE_1};
    return types[k];
}

class RingArtTest : public testing_ring::RingFixture {};

TEST_F(RingArtTest, BuildsTwelveSegmentsOnTheTurningObject) {
    Create();
    ASSERT_EQ(gyro->subArcs.size(), 12u);
    ASSERT_NE(gyro->rotator, nullptr);
    EXPECT_NE(gyro->rotator->GetComponent<TouchControl>(), nullptr);
    EXPECT_EQ(gyro->spr, ringObject->GetComponent<SpriteRenderer>());
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const GameObject& o = Segment(k).Object();
        EXPECT_EQ(o.Name(), "SubArc " + std::to_string(k));
        EXPECT_EQ(o.Parent(), gyro->rotator);
        EXPECT_FLOAT_EQ(o.LocalAngle(), 30.0f * static_cast<float>(k));
        EXPECT_NE(Segment(k).colorPerPixelDetectionWithRotation, nullptr);
        ASSERT_NE(Segment(k).life, nullptr);
        ASSERT_NE(Segment(k).life->rend, nullptr);
        EXPECT_EQ(&Segment(k).life->Object().Parent()->GetComponent<SubArc>()->Object(), &o);
    }
    EXPECT_TRUE(scene.HasTemplate("Skull"));
}

TEST_F(RingArtTest, SegmentPictureIsATightSoftEdgedPieceOfTheBand) {
    const auto sprite = scene::SegmentSprite();
    const Image& img = *sprite->texture;
    EXPECT_EQ(sprite->pixelsPerUnit, scene::RING_PIXELS_PER_UNIT);
    // Only the 30° piece: far smaller than the 600 x 600 pixels of the whole ring's square.
    EXPECT_LE(sprite->rect.w, 170);
    EXPECT_LE(sprite->rect.h, 120);
    EXPECT_EQ(sprite->rect.w, static_cast<float>(img.Width()));
    EXPECT_EQ(sprite->rect.h, static_cast<float>(img.Height()));
    // The pivot is the ring centre, below the picture.
    EXPECT_FLOAT_EQ(sprite->pivot.x, sprite->rect.w / 2);
    EXPECT_LT(sprite->pivot.y, -0.9f * scene::RING_PIXELS_PER_UNIT);

    int fringe = 0, clear = 0, solid = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const float a = img.AlphaAt(x, y);
            if (a == 0) ++clear;
            else if (a <= ColorPerPixelDetectionWithRotation::ALPHA_THRESHOLD) ++fringe;
            else if (a == 1) ++solid;
        }
    EXPECT_GT(fringe, 0) << "soft edges leave faint pixels that never count as hits";
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, img.Width() * img.Height() / 3);
    // The picture fills its rectangle: every edge of the rectangle has a visible pixel on it.
    auto rowVisible = [&](int y) {
        for (int x = 0; x < img.Width(); ++x)
            if (img.AlphaAt(x, y) > 0) return true;
        return false;
    };
    auto columnVisible = [&](int x) {
        for (int y = 0; y < img.Height(); ++y)
            if (img.AlphaAt(x, y) > 0) return true;
        return false;
    };
    EXPECT_TRUE(rowVisible(0));
    EXPECT_TRUE(rowVisible(img.Height() - 1));
    EXPECT_TRUE(columnVisible(0) || columnVisible(1));
    EXPECT_TRUE(columnVisible(img.Width() - 1) || columnVisible(img.Width() - 2));
}

TEST_F(RingArtTest, PointOnTheBandGivesItsSegmentsArcWhileTheRingTurns) {
    StartWith(MIXED_LEVEL);
    // From the inner edge to the outer, through the probe points of the smallest and largest balls.
    const float radii[] = {1.02f, 1.14f, 1.19f, 1.25f, 1.32f, 1.48f};
    for (float turn : {0.0f, 37.0f, -100.0f, 181.5f, 719.0f}) {
        gyro->rotator->SetLocalRotation(turn);
        for (int k = 0; k < 12; ++k)
            for (float r : radii)
                for (float offset : {0.0f, -12.0f, 12.0f}) {
                    SCOPED_TRACE(testing::Message() << "turn " << turn << " segment " << k << " r " << r << " off " << offset);
                    EXPECT_EQ(gyro->GetColorTypeAtPosition(AtAngle(turn + 30.0f * static_cast<float>(k) + offset, r)),
                              TypeOfSegment(k));
                }
    }
}

TEST_F(RingArtTest, GapsHoleAndOutsideGiveUnknown) {
    StartWith(MIXED_LEVEL);
    for (float turn : {0.0f, 37.0f, -100.0f}) {
        gyro->rotator->SetLocalRotation(turn);
        for (int k = 0; k < 12; ++k) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << " gap after segment " << k);
            const float gap = turn + 30.0f * static_cast<float>(k) + 15.0f;
            for (float r : {1.05f, 1.25f, 1.45f}) {
                // The middle of the gap, and a little to either side of it (the gap is 0.04 wide).
                const Vec3 mid = AtAngle(gap, r);
                const Vec3 across = AtAngle(gap + 90.0f, 0.01f);
                EXPECT_EQ(gyro->GetColorTypeAtPosition(mid), ColorType::UNKNOWN);
                EXPECT_EQ(gyro->GetColorTypeAtPosition(mid + across), ColorType::UNKNOWN);
                EXPECT_EQ(gyro->GetColorTypeAtPosition(mid - across), ColorType::UNKNOWN);
            }
        }
        for (float r : {0.0f, 0.5f, 0.97f, 1.53f, 3.0f})
            for (float a = 0; a < 360; a += 7.5f)
                EXPECT_EQ(gyro->GetColorTypeAtPosition(AtAngle(a, r)), ColorType::UNKNOWN) << r << " at " << a;
    }
}

TEST_F(RingArtTest, SkullSitsOnTheBand) {
    const auto skull = scene::SkullSprite();
    // The picture's corners, in ring units, with the skull at rotation 0 on the ring centre.
    const float ppu = skull->pixelsPerUnit;
    const float bottom = -skull->pivot.y / ppu, top = (skull->rect.h - skull->pivot.y) / ppu;
    const float left = -skull->pivot.x / ppu, right = (skull->rect.w - skull->pivot.x) / ppu;
    EXPECT_GT(bottom, scene::RING_INNER_RADIUS);
    EXPECT_LT(top, scene::RING_OUTER_RADIUS);
    EXPECT_NEAR(left + right, 0, 1e-6f);
    EXPECT_GT(right - left, 0.25f) << "large enough to read";
    // The middle of the band at angle 0 is on the pictogram's bone (painted when first drawn, so here
    // when first read).
    skull->texture->Ready();
    EXPECT_TRUE(ColorPerPixelDetectionWithRotation::IsCrashedWithSprite(
        {}, 0, {1, 1, 1}, {0, (scene::RING_INNER_RADIUS + scene::RING_OUTER_RADIUS) / 2 + 0.1f, 0}, *skull,
        *skull->texture, ColorPerPixelDetectionWithRotation::GetPivot(*skull)));
}

TEST_F(RingArtTest, SkullsTakeNoPartInTheColourQuery) {
    StartWith(MIXED_LEVEL);
    ASSERT_EQ(gyro->skulls.size(), 1u);
    EXPECT_FLOAT_EQ(gyro->skulls[0]->LocalRotation(), 255);
    EXPECT_EQ(gyro->GetColorTypeAtPosition(AtAngle(255, 1.25f)), ColorType::UNKNOWN) << "the gap under the skull";
    EXPECT_EQ(gyro->GetColorTypeAtPosition(AtAngle(250, 1.25f)), ColorType::DEAD_ZONE);
}

TEST_F(RingArtTest, LifeDisplayCoversItsSegmentFromTheOuterEdgeInwards) {
    StartWith(MIXED_LEVEL);
    for (int k = 0; k < 12; ++k) {
        const Life& life = *Segment(k).life;
        const ShapeRenderer& shade = *life.rend;
        EXPECT_EQ(shade.kind, ShapeKind::Annulus);
        EXPECT_FLOAT_EQ(life.max * shade.size, scene::RING_OUTER_RADIUS) << "full health: nothing over the band";
        EXPECT_FLOAT_EQ(life.min * shade.size, scene::RING_INNER_RADIUS) << "no health: all of the band";
        const float start = shade.GetMaterial().GetFloat("_StartAngle", 0);
        const float end = shade.GetMaterial().GetFloat("_EndAngle", 360);
        EXPECT_FLOAT_EQ(start, -end);
        EXPECT_FLOAT_EQ(end - start, 30) << "covers the whole segment, up to the middle of each gap";
    }
}

}  // namespace
}  // namespace cr
