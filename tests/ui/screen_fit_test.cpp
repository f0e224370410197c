// Fitting the interface to the screen: canvases sized to the camera's view and backgrounds stretched to
// fill it, on scenes with a camera of their own size and screens of every shape.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene/view_layout.h"
#include "ui/background_resizer.h"
#include "ui/camera_view_mover.h"
#include "ui/ui_canvas_resizer.h"

namespace cr {
namespace {

// A scene of the given screen with a camera of orthographic size `size`.
struct FitScene {
    FitScene(int width, int height, float size)
        : scene(SceneSettings{.screenWidth = width, .screenHeight = height}) {
        GameObject& camera = scene.CreateObject("Main Camera");
        camera.SetLocalPosition({0, 0, -10});
        // A camera of size S shows 2S units of height and 2S * width / height of width; the
        // expected numbers in the tests below come from that. Size 5 on 1080 x 1920 gives a view
        // of 5.625 x 10.
        camera.AddComponent<Camera>().orthographicSize = size;
    }
    // A canvas of that scale, its rectangle still at its default size.
    UIRect& Canvas(Vec3 scale, GameObject* parent = nullptr) {
        // The scene owns the object and the caller gets only a reference to its rectangle. No
        // frame runs here, so a test can still move the object before the resizer does its work.
        GameObject& o = scene.CreateObject("Canvas", parent);
        o.SetLocalScale(scale);
        UIRect& rect = o.AddComponent<UIRect>();
        o.AddComponent<UICanvasResizer>();
        return rect;
    }
    // A background showing a sprite of `w` x `h` units at scale 1.
    GameObject& Background(float w, float h, Vec3 scale) {
        GameObject& o = scene.CreateObject("Background");
        o.SetLocalScale(scale);
        SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
        constexpr float pixelsPerUnit = 10;
        // The sprite's size in units is its pixels divided by pixelsPerUnit, so the image is made
        // ten times as large: 2.5 x 20 units become 25 x 200 pixels. The cast cuts off fractions,
        // so sizes have to be multiples of a tenth.
        auto image = std::make_shared<Image>(static_cast<int>(w * pixelsPerUnit), static_cast<int>(h * pixelsPerUnit));
        r.sprite = Sprite::Whole(image, pixelsPerUnit, "picture");
        o.AddComponent<BackgroundResizer>();
        return o;
    }
    void Frame() { scene.Frame(InputState{}); }
    Scene scene;
};

TEST(ScreenFitCanvasTest, ACanvasIsSizedSoThatItsScaleMakesItTheCameraView) {
    struct Case {
        const char* name;
        int width, height;
        float size;
        Vec3 scale;
        float w, h;  // the rectangle's size in its own units
    };
    // Each expected size is the view divided by the canvas scale. The portrait phone's view of
    // 5.625 x 10 over 0.01 gives 562.5 x 1000, and doubling the x scale halves only the width, to
    // 281.25. With size 4 the view is 4.5 x 8, so scales of 0.01 and 0.04 give 450 x 200.
    for (const Case& c : {
             Case{"portrait phone", 1080, 1920, 5, {0.01f, 0.01f, 1}, 562.5f, 1000},
             Case{"landscape", 1920, 1080, 5, {0.01f, 0.01f, 1}, 1777.7778f, 1000},
             Case{"twice as wide as high in scale", 1080, 1920, 5, {0.02f, 0.01f, 1}, 281.25f, 1000},
             Case{"taller than wide in scale", 1080, 1920, 4, {0.01f, 0.04f, 1}, 450, 200},
             Case{"unit scale", 1080, 2400, 5, {1, 1, 1}, 4.5f, 10},
         }) {
        SCOPED_TRACE(c.name);
        FitScene s(c.width, c.height, c.size);
        UIRect& rect = s.Canvas(c.scale);
        s.scene.AwakePending();
        // Awaking alone must leave the default size of 1; the fitting belongs to the first frame.
        EXPECT_EQ(rect.width, 1) << "nothing before the first frame";
        s.Frame();
        EXPECT_FLOAT_EQ(rect.width, c.w);
        EXPECT_FLOAT_EQ(rect.height, c.h);
        // Scaled, it is the camera's view: 2S high and 2S * A wide.
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        EXPECT_FLOAT_EQ(rect.height * c.scale.y, 2 * c.size);
        EXPECT_FLOAT_EQ(rect.width * c.scale.x, 2 * c.size * aspect);
    }
}

TEST(ScreenFitCanvasTest, ACanvasMovesOntoItsParentsOriginAtItsOwnSceneDepth) {
    FitScene s(1080, 1920, 5);
    GameObject& view = s.scene.CreateObject("View");
    view.SetLocalPosition({3, 4, 1});
    UIRect& rect = s.Canvas({1, 1, 1}, &view);
    // The parent stands at depth 1 and the canvas 0.5 in front of that origin in local terms, so
    // its scene depth is 1.5. After the fit that 1.5 is its local z, while the local x and y of 1
    // and 2 have become 0.
    rect.Object().SetLocalPosition({1, 2, 0.5f});
    s.scene.AwakePending();
    s.Frame();
    const Vec3 p = rect.Object().LocalPosition();
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, 1.5f);
}

TEST(ScreenFitCanvasTest, ItFitsOnceAndAgainOnlyWhenAsked) {
    FitScene s(1080, 1920, 5);
    UIRect& rect = s.Canvas({1, 1, 1});
    s.scene.AwakePending();
    s.Frame();
    // The first frame has already fitted the canvas to 10 * 1080 / 1920 = 5.625 wide. Turning the
    // screen and running another frame must leave that width alone; only the direct call below
    // brings it to 10 * 1920 / 1080 = 17.78.
    s.scene.SetScreenSize(1920, 1080);
    s.Frame();
    EXPECT_FLOAT_EQ(rect.width, 5.625f) << "a later change of screen is not followed";
    rect.Object().GetComponent<UICanvasResizer>()->ResizeToFitCameraView();
    EXPECT_FLOAT_EQ(rect.width, 17.777779f);
}

TEST(ScreenFitCanvasTest, WithoutARectangleOrWithAFlatScaleNothingChanges) {
    FitScene s(1080, 1920, 5);
    // An x scale of 0 has no width that could fill the view, as the view would be divided by zero.
    // The height could be worked out, yet it stays at 1 too: the fit is done for both sides or not
    // at all.
    UIRect& flat = s.Canvas({0, 1, 1});
    GameObject& bare = s.scene.CreateObject("Bare");
    bare.SetLocalPosition({1, 2, 3});
    bare.AddComponent<UICanvasResizer>();
    s.scene.AwakePending();
    // Capturing starts after the awake step, so the count below covers only what the frame logs.
    log::Capture capture;
    s.Frame();
    EXPECT_EQ(flat.width, 1);
    EXPECT_EQ(flat.height, 1);
    EXPECT_EQ(bare.LocalPosition(), (Vec3{1, 2, 3}));
    // Two objects could not be fitted, and two lines are logged in total.
    EXPECT_EQ(capture.lines.size(), 2u);
}

TEST(ScreenFitBackgroundTest, ABackgroundIsStretchedToTheViewWithoutKeepingItsProportions) {
    struct Case {
        const char* name;
        int width, height;
        float spriteW, spriteH;
        Vec3 scale;
        Vec3 fitted;
    };
    // The fitted scale is the view's size over the sprite's own size, for each axis by itself. A
    // picture of 2.5 x 20 in a view of 5.625 x 10 gets 2.25 and 0.5. The scale it had before does
    // not enter, so 2 and 3 are replaced, while z stays as it was.
    for (const Case& c : {
             Case{"portrait phone", 1080, 1920, 10, 10, {1, 1, 1}, {0.5625f, 1, 1}},
             Case{"landscape", 1920, 1080, 10, 10, {1, 1, 1}, {16.0f / 9.0f, 1, 1}},
             Case{"scaled before, depth kept", 1080, 1920, 10, 10, {2, 3, 0.7f}, {0.5625f, 1, 0.7f}},
             Case{"a narrow picture", 1080, 1920, 2.5f, 20, {1, 1, 1}, {2.25f, 0.5f, 1}},
         }) {
        SCOPED_TRACE(c.name);
        FitScene s(c.width, c.height, 5);
        GameObject& background = s.Background(c.spriteW, c.spriteH, c.scale);
        s.scene.AwakePending();
        s.Frame();
        EXPECT_FLOAT_EQ(background.LocalScale().x, c.fitted.x);
        EXPECT_FLOAT_EQ(background.LocalScale().y, c.fitted.y);
        EXPECT_FLOAT_EQ(background.LocalScale().z, c.fitted.z);
        // Half its size is now half the view: it fills it edge to edge.
        const Vec2 e = background.GetComponent<SpriteRenderer>()->BoundsExtents();
        // The extents are half sizes before scaling, so they are multiplied by the scale here. The
        // product starts with a float, which keeps width / height from being an integer division.
        EXPECT_FLOAT_EQ(e.x * background.LocalScale().x, 5.0f * c.width / c.height);
        EXPECT_FLOAT_EQ(e.y * background.LocalScale().y, 5.0f);
    }
}

TEST(ScreenFitBackgroundTest, WithoutAPictureNothingChanges) {
    FitScene s(1080, 1920, 5);
    // Built by hand, because the Background() helper gives its object a sprite and this test needs
    // a renderer without one.
    GameObject& o = s.scene.CreateObject("Background");
    o.AddComponent<SpriteRenderer>();
    o.AddComponent<BackgroundResizer>();
    s.scene.AwakePending();
    log::Capture capture;
    s.Frame();
    EXPECT_EQ(o.LocalScale(), Vec3::One());
    EXPECT_EQ(capture.lines.size(), 1u);
}

// The game's own background and canvases, built by the layout, on screens of every shape.
TEST(ScreenFitLayoutTest, TheGamesBackgroundAndCanvasesCoverTheViewOnEveryScreen) {
    // Only the first entry spells out std::pair; the other braces take their type from it.
    for (const auto& [width, height] : {std::pair{1080, 1920}, {1080, 2400}, {1536, 2048}, {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Scene scene(SceneSettings{.screenWidth = width, .screenHeight = height});
        GameObject& camera = scene.CreateObject("Main Camera");
        camera.AddComponent<Camera>().orthographicSize = 5;
        GameObject& play = scene.CreateObject("PlayView");
        const scene::ViewObjects views = scene::BuildViews(scene, camera, play);
        scene.AwakePending();
        scene.Frame(InputState{});
        const float halfW = 5.0f * static_cast<float>(width) / static_cast<float>(height);
        const GameObject& background = views.background->Object();
        const Vec2 e = background.GetComponent<SpriteRenderer>()->BoundsExtents();
        // The background is a child of the camera, so its size in the scene follows from the scale
        // of the whole chain, not from its local scale alone.
        EXPECT_NEAR(e.x * background.LossyScale().x, halfW, 1e-4f);
        EXPECT_NEAR(e.y * background.LossyScale().y, 5.0f, 1e-4f);
        // It hangs on the camera, so it stays in the picture wherever the camera slides.
        EXPECT_EQ(background.Parent(), &camera);
        // The side screens fit when first shown.
        views.mover->ShowGameOverView();
        // Both side screens are switched on one after the other without a frame between them; the
        // single frame that follows is the first one for the canvases of both.
        views.mover->ShowSettingsView();
        scene.Frame(InputState{});
        for (GameObject* view : {views.mainMenu.view, views.playCanvas, views.gameOver.view, views.settings.view}) {
            SCOPED_TRACE(view->Name());
            const UIRect* canvas = view->GetComponentInChildren<UIRect>();
            // A fatal check, as the pointer is dereferenced right below.
            ASSERT_NE(canvas, nullptr);
            EXPECT_NEAR(canvas->width, 2 * halfW, 1e-4f);
            EXPECT_NEAR(canvas->height, 10.0f, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace cr
