#include "scene/showcase_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/image.h"
#include "platform/renderers.h"
#include "platform/ui.h"
#include "scene/widgets.h"

namespace cr::scene {
namespace {

// Panels and texts at the engine's own default orders, texts over panels.
constexpr int PANEL_ORDER = 90;
constexpr int TEXT_ORDER = 100;

// Coverage of a shape over each pixel, from 4 x 4 samples, so the generated pictures have soft edges.
// `inside` gets image pixel coordinates (y up) and returns the colour there, or nothing outside.
using Painter = std::function<bool(float x, float y, Color& out)>;

std::shared_ptr<Image> Paint(int width, int height, const Painter& inside) {
    auto image = std::make_shared<Image>(width, height);
    constexpr int SUB = 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, hits = 0;
            for (int sy = 0; sy < SUB; ++sy)
                for (int sx = 0; sx < SUB; ++sx) {
                    Color c;
                    if (!inside(x + (sx + 0.5f) / SUB, y + (sy + 0.5f) / SUB, c)) continue;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    hits += 1;
                }
            if (hits > 0) image->SetPixel(x, y, {r / hits, g / hits, b / hits, hits / (SUB * SUB)});
        }
    return image;
}

// An arrow pointing up with a flag on the right of its shaft near the foot: a turn shows where the head
// goes, a mirror shows which side the flag is on.
std::shared_ptr<Image> ArrowImage() {
    return Paint(48, 64, [](float x, float y, Color& c) {
        const bool shaft = x >= 18 && x <= 30 && y >= 4 && y <= 40;
        const bool head = y >= 36 && y <= 60 && std::fabs(x - 24) <= (60 - y) * (20.0f / 24.0f);
        const bool flag = x > 30 && x <= 44 && y >= 6 && y <= 20;
        if (flag) c = {1.0f, 0.8f, 0.15f, 1};
        else if (shaft || head) c = {1, 1, 1, 1};
        else return false;
        return true;
    });
}

// A disc with a darker rim, for the radial fill.
std::shared_ptr<Image> DialImage() {
    return Paint(64, 64, [](float x, float y, Color& c) {
        const float d = std::hypot(x - 32, y - 32);
        if (d > 31) return false;
        c = d > 25 ? Color{0.55f, 0.55f, 0.6f, 1} : Color{1, 1, 1, 1};
        return true;
    });
}

GameObject& Place(Scene& scene, const char* name, Vec3 at, float turn = 0, Vec3 scale = Vec3::One()) {
    GameObject& o = scene.CreateObject(name);
    o.SetLocalPosition(at);
    o.SetLocalRotation(turn);
    o.SetLocalScale(scale);
    return o;
}

SpriteRenderer& AddSprite(GameObject& o, std::shared_ptr<const Sprite> sprite, Color tint, int order = 0) {
    SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.color = tint;
    r.sortingOrder = order;
    return r;
}

ShapeRenderer& AddRing(GameObject& o, float size, float inner, float outer, float start, float end, Color color) {
    ShapeRenderer& s = o.AddComponent<ShapeRenderer>();
    s.kind = ShapeKind::Annulus;
    s.size = size;
    s.color = color;
    Material& m = s.GetMaterial();
    m.SetFloat("_InnerRadius", inner);
    m.SetFloat("_OuterRadius", outer);
    m.SetFloat("_StartAngle", start);
    m.SetFloat("_EndAngle", end);
    return s;
}

}  // namespace

std::unique_ptr<SceneRun> BuildShowcaseScene(Scene& scene, const SceneContext&, std::string&) {
    GameObject& cam = Place(scene, "Main Camera", {0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 5;
    camera.background = {0.06f, 0.07f, 0.12f, 1};

    const std::shared_ptr<const Sprite> arrow = Sprite::Whole(ArrowImage(), 64, "arrow");
    // Top row: as drawn, turned a quarter counter-clockwise (points left), mirrored left-right (flag on
    // the left), mirrored upside down (points down, flag on the right).
    AddSprite(Place(scene, "Arrow", {-2.0f, 3.7f, 0}), arrow, {1, 1, 1, 1});
    AddSprite(Place(scene, "Arrow Turned", {-0.7f, 3.7f, 0}, 90), arrow, {0.4f, 1, 0.5f, 1});
    AddSprite(Place(scene, "Arrow Mirrored", {0.6f, 3.7f, 0}, 0, {-1, 1, 1}), arrow, {0.5f, 0.7f, 1, 1});
    AddSprite(Place(scene, "Arrow Flipped", {1.9f, 3.7f, 0}, 0, {1, -1, 1}), arrow, {1, 0.45f, 0.45f, 1});

    AddText(Place(scene, "Multiplier", {0, 2.35f, 0}), {.size = 0.7f, .color = {1, 1, 1, 1}, .order = TEXT_ORDER},
            "x 3 \u221E");
    AddText(Place(scene, "Left Label", {-2.6f, 1.55f, 0}),
            {.size = 0.35f, .color = {0.7f, 0.9f, 1, 1}, .align = TextAlign::Left, .order = TEXT_ORDER}, "left");
    AddText(Place(scene, "Bold Label", {0, 1.55f, 0}),
            {.size = 0.35f, .color = {1, 0.85f, 0.3f, 1}, .bold = true, .order = TEXT_ORDER}, "bold");
    AddText(Place(scene, "Right Label", {2.6f, 1.55f, 0}),
            {.size = 0.35f, .color = {0.7f, 0.9f, 1, 1}, .align = TextAlign::Right, .order = TEXT_ORDER}, "right");

    // A bar half full: the track, and the same panel filled from the left on top of it.
    PanelLook bar{
        .width = 4.4f, .height = 0.5f, .corner = 0.25f, .color = {0.25f, 0.27f, 0.35f, 1}, .order = PANEL_ORDER};
    AddPanel(Place(scene, "Bar Track", {0, 0.65f, 0}), bar);
    bar.color = {1, 0.55f, 0.1f, 1};
    bar.order = PANEL_ORDER + 1;
    UIImage& fill = AddPanel(Place(scene, "Bar Fill", {0, 0.65f, 0}), bar);
    fill.fillAmount = 0.5f;

    // Three quarters of a ring from the top counter-clockwise: the gap is the upper right quadrant.
    AddRing(Place(scene, "Ring Sector", {-1.15f, -1.2f, 0}), 2.4f, 0.3f, 0.5f, 0, 270, {0.2f, 0.85f, 0.95f, 1});
    ShapeRenderer& disc = Place(scene, "Disc", {-1.15f, -1.2f, 0}).AddComponent<ShapeRenderer>();
    disc.kind = ShapeKind::Disc;
    disc.size = 0.8f;
    disc.color = {0.95f, 0.3f, 0.6f, 1};

    // A dial three quarters full, clockwise from the top: the empty quarter is the upper left.
    UIImage& dial = AddPanel(Place(scene, "Dial", {1.45f, -1.2f, 0}),
                             {.width = 1.8f, .height = 1.8f, .color = {1, 0.9f, 0.4f, 1}, .order = PANEL_ORDER});
    dial.sprite = Sprite::Whole(DialImage(), 64, "dial");
    dial.fillMethod = FillMethod::Radial;
    dial.fillAmount = 0.75f;

    // Bottom row: an arrow turned about its foot, one seen through another, a turned rounded square.
    auto footArrow = std::make_shared<Sprite>(*arrow);
    footArrow->pivot = {24, 0};
    AddSprite(Place(scene, "Arrow On Foot", {-2.0f, -3.4f, 0}, -45), footArrow, {1, 0.6f, 0.2f, 1});
    AddSprite(Place(scene, "Arrow Below", {-0.1f, -3.0f, 0}, 0, {1.3f, 1.3f, 1}), arrow, {0.3f, 0.4f, 1, 1}, 1);
    AddSprite(Place(scene, "Arrow Through", {0.2f, -3.0f, 0}, -90), arrow, {1, 1, 1, 0.5f}, 2);
    ShapeRenderer& square = Place(scene, "Square", {1.8f, -3.0f, 0}, 20).AddComponent<ShapeRenderer>();
    square.kind = ShapeKind::RoundedRect;
    square.rectSize = {0.9f, 0.9f};
    square.cornerRadius = 0.2f;
    square.color = {0.6f, 0.9f, 0.3f, 1};

    GameObject& panel = Place(scene, "Panel", {0, -4.35f, 0});
    AddPanel(panel, {.width = 5.0f,
                     .height = 0.9f,
                     .corner = 0.35f,
                     .color = {0.2f, 0.45f, 0.9f, 0.85f},
                     .order = PANEL_ORDER});
    AddText(panel, {.size = 0.4f, .color = {1, 1, 1, 1}, .order = TEXT_ORDER}, "panel");

    scene.AwakePending();
    return std::make_unique<SceneRun>();
}

}  // namespace cr::scene
