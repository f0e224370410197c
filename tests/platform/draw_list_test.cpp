/*
 * Builds small scenes in memory and checks what BuildDrawList takes from them, then how input
 * reaches a frame and turns into button clicks. Each scene gets a camera and its objects first,
 * then AwakePending, and after that a draw list or frames. The results are read straight from list
 * items, input states and click counters, so no window is needed. The headless backend test stands
 * apart: it has no scene and looks at the input handed out frame by frame.
 */
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/draw/draw_list.h"
#include "platform/headless/headless_backend.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace cr {
namespace {

// Makes a new sprite and image on each call, so no two objects share one.
std::shared_ptr<Sprite> Dot() { return Sprite::Whole(std::make_shared<Image>(4, 4), 100, "dot"); }

// Seven objects are made and three are listed: an inactive parent, its child, a fully transparent
// sprite and a disabled renderer drop out.
TEST(DrawList, SortsBySortOrderKeepsHierarchyOrderAndSkipsHiddenThings) {
    Scene scene;
    scene.CreateObject("cam").AddComponent<Camera>();
    auto add = [&](const char* name, int order, GameObject* parent = nullptr) -> GameObject& {
        GameObject& o = scene.CreateObject(name, parent);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = Dot();
        r.sortingOrder = order;
        return o;
    };
    // Created first but given the highest order of the visible ones, so sorting has to move it to
    // the end.
    GameObject& top = add("top", 5);
    add("first", 0);
    add("second", 0);
    GameObject& hiddenParent = add("hiddenParent", 0);
    // Order 9 would put this child last, in the place checked for top, if its parent's inactive
    // state didn't hide it too.
    add("hiddenChild", 9, &hiddenParent);
    hiddenParent.SetActive(false);
    GameObject& faded = add("faded", 1);
    faded.GetComponent<SpriteRenderer>()->color.a = 0;
    GameObject& off = add("off", 1);
    off.GetComponent<SpriteRenderer>()->SetEnabled(false);
    scene.AwakePending();

    // Moved after AwakePending, so the list must read the transform at the time it is built.
    top.SetLocalPosition({1, 2, 0});
    top.SetLocalRotation(30);
    DrawList list;
    BuildDrawList(scene, list);
    ASSERT_EQ(list.items.size(), 3u);
    // Both items have order 0, so the sequence number decides between them.
    EXPECT_LT(list.items[0].sequence, list.items[1].sequence);
    EXPECT_EQ(list.items[2].sortingOrder, 5);
    EXPECT_EQ(list.items[2].position, (Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(list.items[2].rotation, 30);
}

// Pictures painted when first drawn: every picture the list hands to a painter has its pixels; a
// picture on a switched-off screen is left unpainted, which is what keeps such screens off the start.
TEST(DrawList, PaintsTheLatePicturesItListsAndNoOthers) {
    Scene scene;
    scene.CreateObject("cam").AddComponent<Camera>();
    int painted = 0;
    // Each call makes its own picture with a callback that fills in the pixels. The shared counter
    // shows how many callbacks have run.
    auto late = [&painted] {
        return Sprite::Whole(std::make_shared<Image>(2, 2,
                                                     [&painted](Image& img) {
                                                         ++painted;
                                                         img.SetPixel(1, 1, {1, 1, 1, 1});
                                                     }),
                             100, "late");
    };
    auto& sprite = scene.CreateObject("sprite").AddComponent<SpriteRenderer>();
    sprite.sprite = late();
    auto& panel = scene.CreateObject("panel").AddComponent<UIImage>();
    panel.sprite = late();
    GameObject& screen = scene.CreateObject("screen");
    auto& hidden = scene.CreateObject("hidden", &screen).AddComponent<UIImage>();
    hidden.sprite = late();
    screen.SetActive(false);
    scene.AwakePending();

    DrawList list;
    BuildDrawList(scene, list);
    ASSERT_EQ(list.items.size(), 2u);
    for (const DrawItem& item : list.items) {
        ASSERT_TRUE(item.sprite && item.sprite->texture->IsReady());
        // Index 3 is alpha: the 1 set by the callback is stored as 255.
        EXPECT_EQ(item.sprite->texture->Pixel(1, 1)[3], 255);
    }
    EXPECT_FALSE(hidden.sprite->texture->IsReady());
    EXPECT_EQ(painted, 2);

    screen.SetActive(true);
    // The same list is passed again, so building must replace its contents: appending would give 2
    // + 3 = 5 items.
    BuildDrawList(scene, list);
    EXPECT_EQ(list.items.size(), 3u);
    EXPECT_TRUE(hidden.sprite->texture->IsReady());
    EXPECT_EQ(painted, 3) << "the pictures drawn before are not painted again";
}

TEST(DrawList, ShapesCarryTheirMaterialInWorldUnits) {
    Scene scene;
    scene.CreateObject("cam").AddComponent<Camera>();
    auto& shape = scene.CreateObject("life").AddComponent<ShapeRenderer>();
    shape.size = 3;
    // Radii in the material are fractions of the shape's size: 0.14 * 3 = 0.42 and 0.51 * 3 = 1.53
    // units.
    shape.GetMaterial().SetFloat("_InnerRadius", 0.14f);
    shape.GetMaterial().SetFloat("_OuterRadius", 0.51f);
    scene.AwakePending();
    DrawList list;
    BuildDrawList(scene, list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_FLOAT_EQ(list.items[0].innerRadius, 0.42f);
    EXPECT_FLOAT_EQ(list.items[0].outerRadius, 1.53f);
    // The test sets no angle, so this is the default, a full circle.
    EXPECT_FLOAT_EQ(list.items[0].endAngle, 360);
}

TEST(HeadlessBackend, ScriptedInputReachesTheSceneWithFixedFrames) {
    HeadlessBackend backend;
    std::string error;
    ASSERT_TRUE(backend.Init({.width = 1080, .height = 1920}, error));
    // Frames count from 0, so what happens at frame 1 shows up in seen[1]. Frames 0 and 4 are left
    // alone to show the state before the press and after the release.
    backend.SetScript([](std::uint64_t frame, InputState& in) {
        if (frame == 1) {
            in.pointerDown = in.pointerHeld = true;
            in.pointer = {100, 200};
        }
        if (frame == 3) {
            in.pointerHeld = false;
            in.pointerUp = true;
        }
        if (frame == 2) in.PressKey(Key::R);
    });
    std::vector<InputState> seen;
    for (int i = 0; i < 5; ++i) {
        // Starts fresh each time, so a held button or pointer position that lasts must come from
        // the backend.
        InputState in;
        float dt = 0;
        ASSERT_TRUE(backend.Frame(in, dt));
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
        seen.push_back(in);
    }
    EXPECT_FALSE(seen[0].pointerHeld);
    EXPECT_TRUE(seen[1].pointerDown);
    EXPECT_TRUE(seen[2].pointerHeld) << "held carries over";
    EXPECT_FALSE(seen[2].pointerDown) << "edges last one frame";
    EXPECT_TRUE(seen[2].KeyDown(Key::R));
    EXPECT_FALSE(seen[3].KeyDown(Key::R));
    EXPECT_TRUE(seen[3].pointerUp);
    EXPECT_EQ(seen[4].pointer, (Vec2{100, 200}));
}

TEST(Buttons, APressAndReleaseOnTheTopmostButtonClicksIt) {
    Scene scene(SceneSettings{.screenWidth = 1080, .screenHeight = 1920});
    // The size is half the height seen: 10 units over 1920 pixels make 192 pixels a unit.
    scene.CreateObject("cam").AddComponent<Camera>().orthographicSize = 5;
    auto& low = scene.CreateObject("low").AddComponent<Button>();
    auto& high = scene.CreateObject("high").AddComponent<Button>();
    // low and high share size and place, so the sorting order alone decides which one is hit.
    low.width = high.width = 2;
    low.height = high.height = 1;
    high.sortingOrder = low.sortingOrder + 1;
    auto& elsewhere = scene.CreateObject("elsewhere").AddComponent<Button>();
    elsewhere.Object().SetLocalPosition({0, 3, 0});
    scene.AwakePending();

    // Plays a click as two frames. The input is cleared between them, so the second carries the
    // release without the press.
    auto press = [&](Vec2 down, Vec2 up) {
        InputState in;
        in.pointerDown = in.pointerHeld = true;
        in.pointer = down;
        scene.Frame(in);
        in = {};
        in.pointerUp = true;
        in.pointer = up;
        scene.Frame(in);
    };
    press({540, 960}, {540, 960});  // the screen centre is the world origin
    EXPECT_EQ(high.Clicks(), 1);
    EXPECT_EQ(low.Clicks(), 0);
    // 3 units are 576 pixels, so the release is at y = 1536, away from the button that was
    // pressed.
    press({540, 960}, {540, 960 + 3 * 192});  // released over another button: no click
    EXPECT_EQ(high.Clicks(), 1);
    EXPECT_EQ(elsewhere.Clicks(), 0);
    // With the upper button inactive, the same press must reach the one beneath it.
    high.Object().SetActive(false);
    press({540, 960}, {540, 960});
    EXPECT_EQ(low.Clicks(), 1);
}

}  // namespace
}  // namespace cr
