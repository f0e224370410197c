#include <gtest/gtest.h>

#include "platform/scene.h"

namespace cr {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WorldPlacementThroughATurnedScaledAndMirroredParent) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.localPosition = {10, 0, 0};
    parent.localRotation = 90;
    parent.localScale = {-2, 3, 1};
    GameObject& child = scene.CreateObject("child", &parent);
    child.localPosition = {1, 1, 0};
    child.localRotation = 30;
    child.localScale = {0.5f, 0.5f, 1};
    // Scale first (-2, 3), then the quarter turn: (x, y) -> (-y, x).
    ExpectNear(child.Position(), {10 - 3, -2, 0});
    EXPECT_FLOAT_EQ(child.Rotation(), 120);
    ExpectNear(child.LossyScale(), {-1, 1.5f, 1});
    ExpectNear(parent.InverseTransformPoint(child.Position()), child.localPosition);
}

TEST(Transform, AttachingKeepsTheWorldPlacement) {
    Scene scene;
    GameObject& rotator = scene.CreateObject("rotator");
    rotator.localPosition = {0, 1, 0};
    rotator.localRotation = 45;
    rotator.localScale = {2, 2, 1};
    GameObject& skull = scene.CreateObject("skull");
    skull.localPosition = {3, 4, 0};
    skull.localRotation = 10;
    skull.SetParent(&rotator, true);
    ExpectNear(skull.Position(), {3, 4, 0});
    EXPECT_NEAR(skull.Rotation(), 10, 1e-4);
    ExpectNear(skull.LossyScale(), {1, 1, 1});
    // It now turns with its parent.
    rotator.localRotation += 90;
    EXPECT_NEAR(skull.Rotation(), 100, 1e-4);
    // Without keeping, the local values stay and the world placement follows the parent.
    GameObject& loose = scene.CreateObject("loose");
    loose.localPosition = {1, 0, 0};
    loose.SetParent(&rotator, false);
    EXPECT_EQ(loose.localPosition, (Vec3{1, 0, 0}));
}

TEST(Transform, RotateAroundMovesAndTurns) {
    Scene scene;
    GameObject& ball = scene.CreateObject("ball");
    ball.localPosition = {0, 6, 0};
    ball.RotateAround({0, 0, 0}, 90);
    // 90 degrees counter-clockwise from straight up is to the left.
    ExpectNear(ball.Position(), {-6, 0, 0});
    EXPECT_FLOAT_EQ(ball.localRotation, 90);
}

TEST(Transform, LocalAngleIsNormalised) {
    Scene scene;
    GameObject& o = scene.CreateObject("o");
    const struct { float raw, expected; } cases[] = {{-30, 330}, {360, 0}, {725, 5}, {0, 0}};
    for (const auto& c : cases) {
        o.localRotation = c.raw;
        EXPECT_NEAR(o.LocalAngle(), c.expected, 1e-4) << c.raw;
    }
}

}  // namespace
}  // namespace cr
