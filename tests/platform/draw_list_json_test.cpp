#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera.h"
#include "platform/draw/draw_list.h"
#include "platform/draw/draw_list_json.h"
#include "platform/text_metrics.h"
#include "platform/scene.h"

namespace cr {
namespace {

// A 200 x 400 pixel screen seeing 4 x 8 units around (10, 20): 50 pixels a unit, so a point (x, y) of
// the world is at pixel (100 + 50 (x - 10), 200 - 50 (y - 20)) from the top-left.
struct Screen {
    Scene scene{SceneSettings{.screenWidth = 200, .screenHeight = 400, .safeArea = {0, 30, 200, 340}}};
    Screen() {
        GameObject& cam = scene.CreateObject("cam");
        cam.AddComponent<Camera>().orthographicSize = 4;
        cam.SetLocalPosition({10, 20, -10});
    }
    GameObject& At(const char* name, Vec3 p) {
        GameObject& o = scene.CreateObject(name);
        o.SetLocalPosition(p);
        return o;
    }
    nlohmann::json Json() {
        scene.AwakePending();
        DrawList list;
        BuildDrawList(scene, list);
        return DrawListJson(list);
    }
};

void ExpectRect(const nlohmann::json& rect, float x, float y, float w, float h, const std::string& what) {
    ASSERT_EQ(rect.size(), 4u) << what;
    EXPECT_NEAR(rect[0].get<float>(), x, 0.01f) << what;
    EXPECT_NEAR(rect[1].get<float>(), y, 0.01f) << what;
    EXPECT_NEAR(rect[2].get<float>(), w, 0.01f) << what;
    EXPECT_NEAR(rect[3].get<float>(), h, 0.01f) << what;
}

TEST(DrawListJson, ScreenSafeAreaAndItemsInDrawingOrderWithTheirBoxesOnScreen) {
    Screen s;
    // A panel 2 x 1 units turned a quarter: 1 wide and 2 high on screen, centred at world (11, 21).
    GameObject& panel = s.At("Panel", {11, 21, 0});
    UIImage& img = panel.AddComponent<UIImage>();
    img.width = 2;
    img.height = 1;
    img.color = {1, 0.5f, 0, 1};
    img.sortingOrder = 5;
    panel.SetLocalRotation(90);
    // The upper right quarter of a ring of radius 1 at (10, 20), drawn first: 0 deg is up, angles grow
    // counter-clockwise, so 270..360 runs from the right to the top.
    ShapeRenderer& arc = s.At("Arc", {10, 20, 0}).AddComponent<ShapeRenderer>();
    arc.size = 2;
    arc.GetMaterial().SetFloat("_InnerRadius", 0.25f);
    arc.GetMaterial().SetFloat("_StartAngle", 270);
    arc.GetMaterial().SetFloat("_EndAngle", 360);
    arc.sortingOrder = 1;
    // A text left-aligned at (9, 19), scaled by its parent 2x.
    GameObject& holder = s.At("Holder", {9, 19, 0});
    holder.SetLocalScale({2, 2, 1});
    GameObject& label = s.scene.CreateObject("Label", &holder);
    Text& text = label.AddComponent<Text>();
    text.text = "Hi";
    text.fontSize = 0.5f;
    text.align = TextAlign::Left;
    text.sortingOrder = 9;

    const nlohmann::json j = s.Json();
    EXPECT_EQ(j.at("screen"), nlohmann::json::array({200, 400}));
    ExpectRect(j.at("safe"), 0, 30, 200, 340, "safe");
    const auto& items = j.at("items");
    ASSERT_EQ(items.size(), 3u);

    EXPECT_EQ(items[0].at("kind"), "shape");
    EXPECT_EQ(items[0].at("name"), "Arc");
    ExpectRect(items[0].at("rect"), 100, 150, 50, 50, "arc quarter");

    EXPECT_EQ(items[1].at("kind"), "panel");
    ExpectRect(items[1].at("rect"), 125, 100, 50, 100, "turned panel");
    EXPECT_EQ(items[1].at("color"), nlohmann::json::array({255, 128, 0, 255}));

    EXPECT_EQ(items[2].at("kind"), "text");
    EXPECT_EQ(items[2].at("text"), "Hi");
    const float w = TextWidthEms("Hi", false) * 0.5f * 2 * 50, h = TEXT_LINE_HEIGHT * 0.5f * 2 * 50;
    ExpectRect(items[2].at("rect"), 50, 250 - h / 2, w, h, "scaled text");
}

TEST(DrawListJson, ALongTextIsDrawnSmallerToFitItsWidthAndAShortOneKeepsItsSize) {
    Screen s;
    Text& longText = s.At("Long", {10, 20, 0}).AddComponent<Text>();
    longText.text = "Heal the ring to full!";
    longText.fontSize = 0.5f;
    longText.bold = true;
    longText.maxWidth = 3;
    Text& shortText = s.At("Short", {10, 18, 0}).AddComponent<Text>();
    shortText.text = "Go";
    shortText.fontSize = 0.5f;
    shortText.maxWidth = 3;
    ASSERT_GT(TextWidthEms(longText.text, true) * 0.5f, 3) << "the fixture needs a text too long for its box";

    const nlohmann::json j = s.Json();
    const auto& items = j.at("items");
    ASSERT_EQ(items.size(), 2u);
    // Fitted: exactly the box's 3 units (150 px) wide, centred, and as much lower as it is narrower.
    ExpectRect(items[0].at("rect"), 25, 200 - TEXT_LINE_HEIGHT * 150 / TextWidthEms(longText.text, true) / 2, 150,
               TEXT_LINE_HEIGHT * 150 / TextWidthEms(longText.text, true), "fitted");
    EXPECT_NEAR(items[1].at("rect")[3].get<float>(), TEXT_LINE_HEIGHT * 0.5f * 50, 0.01f) << "kept its size";
}

// A picture stands on its pivot: one 40 x 20 pixels at 20 a unit (2 x 1 units) whose pivot is its
// bottom-left corner, scaled 1.5 across.
TEST(DrawListJson, APictureStandsOnItsPivotAndScale) {
    Screen s;
    GameObject& o = s.At("Hand", {10, 20, 0});
    o.SetLocalScale({1.5f, 1, 1});
    auto sprite = Sprite::Whole(std::make_shared<Image>(40, 20), 20, "hand");
    sprite->pivot = {0, 0};
    o.AddComponent<SpriteRenderer>().sprite = sprite;
    const nlohmann::json j = s.Json();
    ASSERT_EQ(j.at("items").size(), 1u);
    EXPECT_EQ(j.at("items")[0].at("kind"), "sprite");
    ExpectRect(j.at("items")[0].at("rect"), 100, 150, 150, 50, "picture");
}

TEST(DrawListJson, WithoutASafeAreaTheWholeScreenIsSafe) {
    Scene scene{SceneSettings{.screenWidth = 300, .screenHeight = 500}};
    scene.CreateObject("cam").AddComponent<Camera>();
    scene.AwakePending();
    DrawList list;
    BuildDrawList(scene, list);
    const auto j = DrawListJson(list);
    ExpectRect(j.at("safe"), 0, 0, 300, 500, "whole screen");
    EXPECT_TRUE(j.at("items").empty());
}

TEST(TextMetrics, WidthsFollowTheTypefaceLinesAndUnknownSigns) {
    // Bold is wider; the widest line counts; a sign the table lacks counts one em.
    EXPECT_GT(TextWidthEms("Score", true), TextWidthEms("Score", false));
    EXPECT_FLOAT_EQ(TextWidthEms("ab\nabc", false), TextWidthEms("abc", false));
    EXPECT_EQ(TextLineCount("ab\nabc"), 2);
    EXPECT_FLOAT_EQ(TextWidthEms("a\xE2\x98\x83", false), TextWidthEms("a", false) + 1.0f);  // a snowman
    EXPECT_FLOAT_EQ(TextWidthEms("\xE2\x88\x9E", false), 0.833f);                           // the infinity sign
    // A broken sequence is one unknown sign, and decoding goes on after it.
    EXPECT_FLOAT_EQ(TextWidthEms("\xE2" "a", false), 1.0f + TextWidthEms("a", false));
    EXPECT_FLOAT_EQ(FittedFontSize("abc", 0.4f, false, 0), 0.4f);
    EXPECT_FLOAT_EQ(FittedFontSize("abc", 0.4f, false, 100), 0.4f);
    EXPECT_NEAR(FittedFontSize("abc", 0.4f, false, 0.5f) * TextWidthEms("abc", false), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace cr
