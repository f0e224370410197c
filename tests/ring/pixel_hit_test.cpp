// The segment hit test: which texture pixel a world point reads, as the segment is placed, turned,
// scaled and mirrored, and where the alpha threshold and the image's edges lie.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/image.h"
#include "platform/input.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "ring/color_per_pixel_detection_with_rotation.h"

namespace cr {
namespace {

using Tester = ColorPerPixelDetectionWithRotation;

// An image inside a texture that may be larger (an atlas), so a test can tell which pixel was read.
struct TestPicture {
    std::shared_ptr<Image> texture;
    Sprite sprite;

    TestPicture(int texW, int texH, Rect rect, float ppu, Vec2 pivot) : texture(std::make_shared<Image>(texW, texH)) {
        sprite.texture = texture;
        sprite.rect = rect;
        sprite.pixelsPerUnit = ppu;
        sprite.pivot = pivot;
    }
    void Fill(std::uint8_t alpha) {
        for (int y = 0; y < texture->Height(); ++y)
            for (int x = 0; x < texture->Width(); ++x) texture->Pixel(x, y)[3] = alpha;
    }
    void SetAlpha(int x, int y, std::uint8_t alpha) { texture->Pixel(x, y)[3] = alpha; }

    // rotation: the segment's world rotation in degrees (the test hands its inverse over).
    bool Hit(Vec3 t, float rotation, Vec3 scale, Vec3 p) const {
        return Tester::IsCrashedWithSprite(t, -rotation, scale, p, sprite, *texture, Tester::GetPivot(sprite));
    }
    // The query reads exactly pixel (x, y): it hits when only that pixel is opaque and misses when
    // every pixel but that one is.
    bool ReadsOnly(int x, int y, const std::function<bool()>& query) {
        Fill(0);
        SetAlpha(x, y, 255);
        const bool hitsAlone = query();
        Fill(255);
        SetAlpha(x, y, 0);
        const bool missesWithout = !query();
        return hitsAlone && missesWithout;
    }
};

// 200 x 200 pixels at 100 per unit, pivot in the middle: the image spans -1..1 around its position.
TestPicture CentredSquare() { return TestPicture(200, 200, {0, 0, 200, 200}, 100, {100, 100}); }

TEST(PixelHitTest, ReadsThePixelUnderThePoint) {
    struct Case {
        const char* name;
        Rect rect;
        int texW, texH;
        Vec3 position;
        float rotation;
        Vec3 scale;
        Vec3 point;
        int px, py;
    };
    const Case cases[] = {
        {"unturned", {0, 0, 200, 200}, 200, 200, {0, 0, 0}, 0, {1, 1, 1}, {0.5f, -0.25f, 0}, 150, 75},
        {"quarter turn counter-clockwise", {0, 0, 200, 200}, 200, 200, {0, 0, 0}, 90, {1, 1, 1}, {0.5f, -0.25f, 0}, 75, 50},
        {"moved segment", {0, 0, 200, 200}, 200, 200, {3, -2, 0}, 0, {1, 1, 1}, {3.5f, -2.25f, 0}, 150, 75},
        {"turned about its own position", {0, 0, 200, 200}, 200, 200, {3, -2, 0}, 90, {1, 1, 1}, {3.5f, -2.25f, 0}, 75, 50},
        {"doubled scale", {0, 0, 200, 200}, 200, 200, {0, 0, 0}, 0, {2, 2, 1}, {1.0f, -0.5f, 0}, 150, 75},
        {"rectangle inside an atlas", {30, 40, 200, 200}, 260, 260, {0, 0, 0}, 0, {1, 1, 1}, {0.5f, -0.25f, 0}, 180, 115},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPicture pic(c.texW, c.texH, c.rect, 100, {100, 100});
        EXPECT_TRUE(pic.ReadsOnly(c.px, c.py, [&] { return pic.Hit(c.position, c.rotation, c.scale, c.point); }));
    }
}

TEST(PixelHitTest, AlphaMustExceedTheThreshold) {
    // Alpha is stored in 8 bits, so 0.05 itself cannot be stored: 12/255 (0.047) is the largest
    // stored value at or below it and 13/255 (0.051) the smallest above it.
    struct Case {
        std::uint8_t alpha;
        bool hit;
    };
    const Case cases[] = {{0, false}, {12, false}, {13, true}, {15, true}, {255, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alpha));
        TestPicture pic = CentredSquare();
        pic.SetAlpha(150, 75, c.alpha);
        EXPECT_EQ(pic.Hit({}, 0, {1, 1, 1}, {0.5f, -0.25f, 0}), c.hit);
    }
    // Through the colour interface: 0.06 is a hit, a faint 0.04 is not; colour channels do not matter.
    TestPicture pic = CentredSquare();
    pic.texture->SetPixel(150, 75, Color{0, 0, 0, 0.06f});
    pic.texture->SetPixel(50, 50, Color{1, 1, 1, 0.04f});
    EXPECT_TRUE(pic.Hit({}, 0, {1, 1, 1}, {0.5f, -0.25f, 0}));
    EXPECT_FALSE(pic.Hit({}, 0, {1, 1, 1}, {-0.5f, -0.5f, 0}));
}

TEST(PixelHitTest, EdgesOfTheRectangleAreOutside) {
    TestPicture pic = CentredSquare();
    pic.Fill(255);
    struct Case {
        Vec3 point;
        bool hit;
    };
    const Case cases[] = {
        {{1, 0, 0}, false},          {{-1, 0, 0}, false},          {{0, 1, 0}, false},
        {{0, -1, 0}, false},         {{1, 1, 0}, false},           {{0.995f, 0, 0}, true},
        {{-0.995f, 0, 0}, true},     {{0, 0.995f, 0}, true},       {{0, -0.995f, 0}, true},
        {{0.5f, 1.01f, 0}, false},   {{-1.2f, 0.5f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(pic.Hit({}, 0, {1, 1, 1}, c.point), c.hit);
    }
}

TEST(PixelHitTest, PointJustInsideTheTopEdgeReadsTheTopRowNotTheNeighbour) {
    // In an atlas the row above the rectangle belongs to another picture. 1 - 2^-24 rounds the
    // fraction across the image up to exactly 1, which would name the row past the rectangle.
    TestPicture pic(200, 400, {0, 0, 200, 200}, 100, {100, 100});
    for (int x = 0; x < 200; ++x) pic.SetAlpha(x, 200, 255);
    const float justBelowOne = std::nextafter(1.0f, 0.0f);
    EXPECT_FALSE(pic.Hit({}, 0, {1, 1, 1}, {0, justBelowOne, 0}));
    pic.SetAlpha(100, 199, 255);
    EXPECT_TRUE(pic.Hit({}, 0, {1, 1, 1}, {0, justBelowOne, 0}));
}

TEST(PixelHitTest, MirroredScaleReadsTheImageMirrored) {
    // With a centred pivot the left column (x = 0) shows at the world's right edge when x is mirrored,
    // and the bottom row at the top when y is.
    struct Case {
        const char* name;
        Vec3 scale;
        Vec3 point;
        int px, py;
    };
    const Case cases[] = {
        {"x mirrored, right edge", {-1, 1, 1}, {0.995f, 0, 0}, 0, 100},
        {"x mirrored, left edge", {-1, 1, 1}, {-0.995f, 0, 0}, 199, 100},
        {"y mirrored, top edge", {1, -1, 1}, {0, 0.995f, 0}, 100, 0},
        {"both mirrored", {-1, -1, 1}, {0.5f, -0.25f, 0}, 50, 125},
        {"x mirrored and doubled", {-2, 2, 1}, {1.0f, -0.5f, 0}, 50, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPicture pic = CentredSquare();
        EXPECT_TRUE(pic.ReadsOnly(c.px, c.py, [&] { return pic.Hit({}, 0, c.scale, c.point); }));
    }
    TestPicture pic = CentredSquare();
    pic.Fill(255);
    EXPECT_FALSE(pic.Hit({}, 0, {-1, 1, 1}, {1, 0, 0})) << "edges stay outside when mirrored";
    EXPECT_FALSE(pic.Hit({}, 0, {-1, 1, 1}, {-1, 0, 0}));
}

TEST(PixelHitTest, DoublingTheScaleDoublesTheHitArea) {
    TestPicture pic = CentredSquare();
    pic.Fill(255);
    EXPECT_FALSE(pic.Hit({}, 0, {1, 1, 1}, {1.5f, 1.5f, 0}));
    EXPECT_TRUE(pic.Hit({}, 0, {2, 2, 1}, {1.5f, 1.5f, 0}));
    EXPECT_TRUE(pic.Hit({}, 0, {2, 2, 1}, {-1.99f, -1.99f, 0}));
    EXPECT_FALSE(pic.Hit({}, 0, {2, 2, 1}, {2.0f, 0, 0}));
    EXPECT_FALSE(pic.Hit({}, 0, {2, 2, 1}, {0, 2.01f, 0}));
}

TEST(PixelHitTest, DepthOfThePointDoesNotMatter) {
    TestPicture pic = CentredSquare();
    pic.SetAlpha(75, 50, 255);
    for (float z : {0.0f, 5.0f, -100.0f, 1e6f}) {
        SCOPED_TRACE(z);
        EXPECT_TRUE(pic.Hit({0, 0, 3}, 90, {1, 1, 1}, {0.5f, -0.25f, z}));
        EXPECT_FALSE(pic.Hit({0, 0, 3}, 0, {1, 1, 1}, {0.5f, -0.25f, z}));
    }
}

// The ring's segments pivot on the ring centre, outside their tight pictures. A pivot below or left of
// the picture gives a negative offset on an image that is not mirrored; the test must still find it.
TEST(PixelHitTest, PivotOutsideThePictureStillHits) {
    // 40 x 20 pixels at 100 per unit, pivot 100 pixels below the middle of the bottom edge: the picture
    // spans x -0.2..0.2 and y 1.0..1.2 around its position.
    TestPicture pic(40, 20, {0, 0, 40, 20}, 100, {20, -100});
    struct Case {
        const char* name;
        float rotation;
        Vec3 scale;
        Vec3 point;
        int px, py;
    };
    const Case cases[] = {
        {"upright", 0, {1, 1, 1}, {0.105f, 1.055f, 0}, 30, 5},
        {"quarter turn", 90, {1, 1, 1}, {-1.055f, 0.105f, 0}, 30, 5},
        {"y mirrored, below the pivot", 0, {1, -1, 1}, {0.105f, -1.055f, 0}, 30, 5},
        {"x mirrored", 0, {-1, 1, 1}, {0.105f, 1.055f, 0}, 9, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(pic.ReadsOnly(c.px, c.py, [&] { return pic.Hit({}, c.rotation, c.scale, c.point); }));
    }
    pic.Fill(255);
    EXPECT_FALSE(pic.Hit({}, 0, {1, 1, 1}, {0, 0.5f, 0})) << "between the pivot and the picture";
    EXPECT_FALSE(pic.Hit({}, 0, {1, 1, 1}, {0, 1.0f, 0})) << "on the bottom edge";
    EXPECT_FALSE(pic.Hit({}, 0, {1, -1, 1}, {0, 1.1f, 0})) << "mirrored away";
}

TEST(PixelHitTest, ComponentFollowsItsObjectAndParents) {
    Scene scene(SceneSettings{.screenWidth = 1000, .screenHeight = 1000});
    auto image = std::make_shared<Image>(200, 200);
    image->Pixel(150, 75)[3] = 255;
    GameObject& parent = scene.CreateObject("parent");
    GameObject& seg = scene.CreateObject("segment", &parent);
    seg.AddComponent<SpriteRenderer>().sprite = Sprite::Whole(image, 100);
    Tester& tester = seg.AddComponent<Tester>();
    scene.AwakePending();
    EXPECT_EQ(tester.pivot, (Vec2{1, 1}));

    EXPECT_TRUE(tester.IsCrashed({0.5f, -0.25f, 0}));
    // A parent's turn turns the hit area: the pixel now lies a quarter turn further on.
    parent.SetLocalRotation(90);
    EXPECT_FALSE(tester.IsCrashed({0.5f, -0.25f, 0}));
    EXPECT_TRUE(tester.IsCrashed({0.25f, 0.5f, 0}));
    // A parent's scale scales it about the pivot.
    parent.SetLocalRotation(0);
    parent.SetLocalScale({2, 2, 1});
    EXPECT_TRUE(tester.IsCrashed({1.0f, -0.5f, 0}));
    EXPECT_FALSE(tester.IsCrashed({0.5f, -0.25f, 0}));
}

// The component keeps its object's world placement between queries; every way the object or an
// ancestor can move must show in the next answer. Each change is made after the component has
// answered once, and must change some answer on the grid, so a kept placement would be caught.
TEST(PixelHitTest, AnswersFollowEveryChangeSinceTheLastQuery) {
    struct World {
        Scene scene{SceneSettings{.screenWidth = 1000, .screenHeight = 1000}};
        std::shared_ptr<Image> image = std::make_shared<Image>(40, 20);
        GameObject& root = scene.CreateObject("root");
        GameObject& mid = scene.CreateObject("mid", &root);
        GameObject& seg = scene.CreateObject("segment", &mid);
        GameObject& other = scene.CreateObject("other");
        Tester* tester = nullptr;
        World() {
            // An L of opaque pixels, so every turn, mirror and move reads differently.
            for (int x = 0; x < 40; ++x) image->Pixel(x, 0)[3] = 255;
            for (int y = 0; y < 20; ++y) image->Pixel(0, y)[3] = 255;
            seg.AddComponent<SpriteRenderer>().sprite = Sprite::Whole(image, 10);
            tester = &seg.AddComponent<Tester>();
            scene.AwakePending();
            root.SetLocalPosition({0.5f, 0, 0});
            mid.SetLocalRotation(20);
            other.SetLocalPosition({-1, 1, 0});
            other.SetLocalRotation(-35);
        }
        // What the test says with the placement read afresh from the object.
        bool Plain(Vec3 p) const {
            return Tester::IsCrashedWithSprite(seg.Position(), -seg.Rotation(), seg.LossyScale(), p, *tester->sprite,
                                               *tester->texture, tester->pivot);
        }
    };
    std::vector<Vec3> grid;
    for (int y = -30; y <= 30; ++y)
        for (int x = -30; x <= 30; ++x) grid.push_back({x * 0.2f + 0.03f, y * 0.2f + 0.07f, 0});

    using Changes = std::function<void(World&)>;
    const struct {
        const char* name;
        Changes change;
    } cases[] = {
        {"own position", [](World& w) { w.seg.SetLocalPosition({0.3f, -0.4f, 0}); }},
        {"own turn", [](World& w) { w.seg.SetLocalRotation(90); }},
        {"own scale, mirrored", [](World& w) { w.seg.SetLocalScale({-1, 1, 1}); }},
        {"Rotate", [](World& w) { w.seg.Rotate(45); }},
        {"SetPosition", [](World& w) { w.seg.SetPosition({2, 2, 0}); }},
        {"SetRotation", [](World& w) { w.seg.SetRotation(-60); }},
        {"RotateAround", [](World& w) { w.seg.RotateAround({0, 0, 0}, 30); }},
        {"parent turned", [](World& w) { w.mid.Rotate(15); }},
        {"grandparent moved", [](World& w) { w.root.SetLocalPosition({-0.5f, 0.5f, 0}); }},
        {"grandparent scaled", [](World& w) { w.root.SetLocalScale({1.5f, 1.5f, 1}); }},
        {"parent turned to exactly 0", [](World& w) { w.mid.SetLocalRotation(0); }},
        {"moved under another parent, local kept", [](World& w) { w.seg.SetParent(&w.other, false); }},
        {"moved under another parent that then turns",
         [](World& w) {
             w.seg.SetParent(&w.other, true);
             (void)w.tester->IsCrashed({0, 0, 0});
             w.other.Rotate(40);
         }},
        {"parent moved under another", [](World& w) { w.mid.SetParent(&w.other, false); }},
        {"moved to the scene root", [](World& w) { w.seg.SetParent(nullptr, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        std::vector<bool> before;
        for (const Vec3& p : grid) before.push_back(w.tester->IsCrashed(p));
        c.change(w);
        int changed = 0, mismatched = 0;
        for (std::size_t i = 0; i < grid.size(); ++i) {
            const bool now = w.tester->IsCrashed(grid[i]);
            changed += now != before[i];
            mismatched += now != w.Plain(grid[i]);
        }
        EXPECT_EQ(mismatched, 0);
        EXPECT_GT(changed, 0) << "the change must move the picture, or the case shows nothing";
    }
}

TEST(PixelHitTest, ObjectWithoutPictureNeverHits) {
    Scene scene;
    GameObject& o = scene.CreateObject("bare");
    Tester& tester = o.AddComponent<Tester>();
    scene.AwakePending();
    EXPECT_FALSE(tester.IsCrashed({0, 0, 0}));
}

}  // namespace
}  // namespace cr
