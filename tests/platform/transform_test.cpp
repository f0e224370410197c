#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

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
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({-2, 3, 1});
    GameObject& child = scene.CreateObject("child", &parent);
    child.SetLocalPosition({1, 1, 0});
    child.SetLocalRotation(30);
    child.SetLocalScale({0.5f, 0.5f, 1});
    // Scale first (-2, 3), then the quarter turn: (x, y) -> (-y, x).
    ExpectNear(child.Position(), {10 - 3, -2, 0});
    EXPECT_FLOAT_EQ(child.Rotation(), 120);
    ExpectNear(child.LossyScale(), {-1, 1.5f, 1});
    ExpectNear(parent.InverseTransformPoint(child.Position()), child.LocalPosition());
}

// A system that moves many objects keeps their local positions in its own array: the object and its
// children read and write there, and the value comes home when it is let go.
TEST(Transform, APositionKeptInASlotIsReadAndWrittenThere) {
    Scene scene;
    GameObject& o = scene.CreateObject("o");
    o.SetLocalPosition({1, 2, 0});
    o.SetLocalScale({2, 2, 1});
    GameObject& child = scene.CreateObject("child", &o);
    child.SetLocalPosition({1, 0, 0});

    Vec3 slot{9, 9, 9};
    o.KeepLocalPositionIn(&slot);
    EXPECT_EQ(slot, (Vec3{1, 2, 0})) << "the slot takes the current value";
    slot = {5, 0, 0};
    EXPECT_EQ(o.LocalPosition(), (Vec3{5, 0, 0}));
    ExpectNear(child.Position(), {7, 0, 0});
    o.SetPosition({0, 3, 0});
    EXPECT_EQ(slot, (Vec3{0, 3, 0}));

    Vec3 other{};
    o.KeepLocalPositionIn(&other);  // moved to another slot, value and all
    EXPECT_EQ(other, (Vec3{0, 3, 0}));
    slot = {8, 8, 8};
    EXPECT_EQ(o.LocalPosition(), (Vec3{0, 3, 0})) << "the old slot is let go";

    o.KeepLocalPositionIn(nullptr);
    other = {4, 4, 4};
    EXPECT_EQ(o.LocalPosition(), (Vec3{0, 3, 0}));
    ExpectNear(child.Position(), {2, 3, 0});
}

TEST(Transform, AttachingKeepsTheWorldPlacement) {
    Scene scene;
    GameObject& rotator = scene.CreateObject("rotator");
    rotator.SetLocalPosition({0, 1, 0});
    rotator.SetLocalRotation(45);
    rotator.SetLocalScale({2, 2, 1});
    GameObject& skull = scene.CreateObject("skull");
    skull.SetLocalPosition({3, 4, 0});
    skull.SetLocalRotation(10);
    skull.SetParent(&rotator, true);
    ExpectNear(skull.Position(), {3, 4, 0});
    EXPECT_NEAR(skull.Rotation(), 10, 1e-4);
    ExpectNear(skull.LossyScale(), {1, 1, 1});
    // It now turns with its parent.
    rotator.Rotate(90);
    EXPECT_NEAR(skull.Rotation(), 100, 1e-4);
    // Without keeping, the local values stay and the world placement follows the parent.
    GameObject& loose = scene.CreateObject("loose");
    loose.SetLocalPosition({1, 0, 0});
    loose.SetParent(&rotator, false);
    EXPECT_EQ(loose.LocalPosition(), (Vec3{1, 0, 0}));
}

TEST(Transform, RotateAroundMovesAndTurns) {
    Scene scene;
    GameObject& ball = scene.CreateObject("ball");
    ball.SetLocalPosition({0, 6, 0});
    ball.RotateAround({0, 0, 0}, 90);
    // 90 degrees counter-clockwise from straight up is to the left.
    ExpectNear(ball.Position(), {-6, 0, 0});
    EXPECT_FLOAT_EQ(ball.LocalRotation(), 90);
}

TEST(Transform, LocalAngleIsNormalised) {
    Scene scene;
    GameObject& o = scene.CreateObject("o");
    const struct { float raw, expected; } cases[] = {{-30, 330}, {360, 0}, {725, 5}, {0, 0}};
    for (const auto& c : cases) {
        o.SetLocalRotation(c.raw);
        EXPECT_NEAR(o.LocalAngle(), c.expected, 1e-4) << c.raw;
    }
}

// ---- TransformVersion, which world-placement caches (the ring's hit test) key on

// root > mid > leaf > tip, a sibling of mid, and a second root to move things under; all turned,
// moved and scaled a little, so a change anywhere shows in the world values below it.
struct Chain {
    Scene scene;
    GameObject& root = scene.CreateObject("root");
    GameObject& mid = scene.CreateObject("mid", &root);
    GameObject& leaf = scene.CreateObject("leaf", &mid);
    GameObject& tip = scene.CreateObject("tip", &leaf);
    GameObject& sibling = scene.CreateObject("sibling", &root);
    GameObject& other = scene.CreateObject("other");
    Chain() {
        root.SetLocalPosition({1, 2, 0});
        mid.SetLocalPosition({0, 3, 0});
        mid.SetLocalRotation(30);
        leaf.SetLocalPosition({2, 0, 0});
        tip.SetLocalPosition({1, 1, 0});
        other.SetLocalPosition({-4, 0, 0});
        other.SetLocalRotation(45);
        other.SetLocalScale({2, 2, 1});
    }
};

struct Change {
    const char* name;
    std::function<void(Chain&)> apply;
};

TEST(TransformVersion, EveryChangeToTheObjectOrAnAncestorRenumbersIt) {
    const Change changes[] = {
        {"own position", [](Chain& c) { c.leaf.SetLocalPosition({2, 0.5f, 0}); }},
        {"own turn", [](Chain& c) { c.leaf.SetLocalRotation(10); }},
        {"own scale", [](Chain& c) { c.leaf.SetLocalScale({1, -1, 1}); }},
        {"Rotate", [](Chain& c) { c.leaf.Rotate(5); }},
        {"SetPosition", [](Chain& c) { c.leaf.SetPosition({0, 0, 0}); }},
        {"SetRotation", [](Chain& c) { c.leaf.SetRotation(90); }},
        {"RotateAround", [](Chain& c) { c.leaf.RotateAround({0, 0, 0}, 20); }},
        {"parent turned", [](Chain& c) { c.mid.SetLocalRotation(31); }},
        {"grandparent moved", [](Chain& c) { c.root.SetLocalPosition({1, 2.5f, 0}); }},
        {"grandparent scaled", [](Chain& c) { c.root.SetLocalScale({2, 2, 1}); }},
        {"grandparent turned about a point", [](Chain& c) { c.root.RotateAround({5, 5, 0}, 10); }},
        {"moved under another parent, world kept", [](Chain& c) { c.leaf.SetParent(&c.other, true); }},
        {"moved under another parent, local kept", [](Chain& c) { c.leaf.SetParent(&c.other, false); }},
        {"moved to the scene root", [](Chain& c) { c.leaf.SetParent(nullptr, false); }},
        {"parent moved under another", [](Chain& c) { c.mid.SetParent(&c.other, false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Chain c;
        const std::uint64_t leaf = c.leaf.TransformVersion(), tip = c.tip.TransformVersion();
        change.apply(c);
        EXPECT_NE(c.leaf.TransformVersion(), leaf);
        EXPECT_NE(c.tip.TransformVersion(), tip) << "a child moves with it";
        // Asked again, the version holds until the next change.
        const std::uint64_t now = c.leaf.TransformVersion();
        EXPECT_EQ(c.leaf.TransformVersion(), now);
        GameObject* top = &c.leaf;
        while (top->Parent()) top = top->Parent();
        top->Rotate(1);
        EXPECT_NE(c.leaf.TransformVersion(), now) << "the top of its chain now, followed as well";
    }
}

TEST(TransformVersion, ChangesElsewhereLeaveItAlone) {
    // Otherwise a cache on the ring's segments would be thrown away by every ball's move.
    const Change changes[] = {
        {"nothing", [](Chain&) {}},
        {"sibling of the parent moved", [](Chain& c) { c.sibling.SetLocalPosition({9, 9, 0}); }},
        {"another root turned", [](Chain& c) { c.other.Rotate(30); }},
        {"a child moved", [](Chain& c) { c.tip.SetLocalPosition({3, 3, 0}); }},
        {"an ancestor asked", [](Chain& c) { (void)c.root.TransformVersion(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Chain c;
        const std::uint64_t before = c.leaf.TransformVersion();
        change.apply(c);
        EXPECT_EQ(c.leaf.TransformVersion(), before);
    }
}

// What a cache sees: whenever an object's version matches the one a value was kept at, the object's
// world values are still those kept, however changes and questions interleave (asking only some of
// the chain, changing objects nobody asked about, re-parenting in between).
TEST(TransformVersion, ACacheKeyedOnItIsNeverStale) {
    Chain c;
    GameObject* objects[] = {&c.root, &c.mid, &c.leaf, &c.tip, &c.sibling, &c.other};
    constexpr int OBJECTS = 6;
    struct Kept {
        std::uint64_t version = 0;
        Vec3 position, scale;
        float rotation = 0;
    };
    Kept kept[OBJECTS];
    std::mt19937 random(5);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto value = [&] { return static_cast<float>(pick(81) - 40) * 0.25f; };
    int reused = 0, refreshed = 0;
    for (int step = 0; step < 20000; ++step) {
        const int i = pick(OBJECTS);
        GameObject& o = *objects[i];
        if (pick(2) == 0) {
            Kept& k = kept[i];
            const std::uint64_t v = o.TransformVersion();
            if (v == k.version) {
                ++reused;
                ASSERT_EQ(o.Position(), k.position) << "step " << step << ", " << o.Name();
                ASSERT_EQ(o.Rotation(), k.rotation) << "step " << step << ", " << o.Name();
                ASSERT_EQ(o.LossyScale(), k.scale) << "step " << step << ", " << o.Name();
            } else {
                ++refreshed;
                k = {v, o.Position(), o.LossyScale(), o.Rotation()};
            }
            continue;
        }
        switch (pick(6)) {
        case 0: o.SetLocalPosition({value(), value(), 0}); break;
        case 1: o.SetLocalRotation(value() * 10); break;
        case 2: o.SetLocalScale({value(), value(), 1}); break;
        case 3: o.SetPosition({value(), value(), 0}); break;
        case 4: o.RotateAround({value(), value(), 0}, value()); break;
        case 5: {
            GameObject* to = pick(4) == 0 ? nullptr : objects[pick(OBJECTS)];
            if (to != &o && !(to && o.IsAncestorOf(*to))) o.SetParent(to, pick(2) == 0);
            break;
        }
        }
    }
    // Both sides of the cache were exercised, or the checks above prove nothing.
    EXPECT_GT(reused, 1000);
    EXPECT_GT(refreshed, 1000);
}

}  // namespace
}  // namespace cr
