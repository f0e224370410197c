#include "scene/demo_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene/art.h"
#include "scene/ball_art.h"
#include "scene/hand_art.h"
#include "scene/symbol_art.h"
#include "scene/widgets.h"
#include "ui/first_level_demo.h"
#include "ui/texts.h"

namespace cr::scene {
namespace {

constexpr int DEMO_ORDER = 152;          // over the HUD (150) and its hand hint
constexpr int BLOCKER_ORDER = 1000;      // over every button of the play view
constexpr float BALL_PPU = 128;
constexpr float DEMO_HAND_SCALE = 1.25f;  // larger than the hint's: it is the one thing moving down there
const Color LINE_COLOR{0.96f, 0.97f, 1.0f, 1};
const Color NOTE_COLOR{0.66f, 0.7f, 0.8f, 1};

// A white disc one unit across, with a soft edge (the renderer's tint gives the colour).
std::shared_ptr<const Sprite> DiscSprite() {
    auto img = art::PaintLater(128, 128, BALL_PPU, [](Vec2 p) {
        return Color{1, 1, 1, art::Cover(art::Circle(p, {0, 0}, 0.49f), 2.0f / BALL_PPU)};
    });
    return Sprite::Whole(std::move(img), BALL_PPU, "demo ball");
}

// The trail behind a ball coming down: as wide as the ball, three of its diameters long, fading out
// upwards; its pivot is the ball's centre at the bottom.
std::shared_ptr<const Sprite> TrailSprite() {
    constexpr int w = 64, h = 192;
    constexpr float ppu = 64;
    auto img = art::PaintLater(w, h, ppu, [](Vec2 p) {
        const float along = p.y / 3.0f + 0.5f;  // 0 at the ball, 1 at the far end
        const float halfWidth = 0.48f * (1 - 0.7f * along);
        const float a = art::Cover(std::fabs(p.x) - halfWidth, 2.0f / ppu) * (1 - along) * (1 - along);
        return Color{1, 1, 1, a};
    });
    auto s = Sprite::Whole(std::move(img), ppu, "demo trail");
    s->pivot = {w * 0.5f, 0};
    return s;
}

// A soft round light one unit across, brightest in the middle.
std::shared_ptr<const Sprite> GlowSprite() {
    auto img = art::PaintLater(96, 96, 96, [](Vec2 p) {
        const float r = std::sqrt(p.x * p.x + p.y * p.y) * 2;  // 0 in the middle, 1 at the edge
        const float a = std::max(0.0f, 1 - r);
        return Color{1, 1, 1, a * a};
    });
    return Sprite::Whole(std::move(img), 96, "demo glow");
}

}  // namespace

FirstLevelDemo& BuildFirstLevelDemo(Scene& scene, GameObject& playView, bool allowed) {
    GameObject& root = scene.CreateObject("FirstLevelDemo", &playView);
    FirstLevelDemo& demo = root.AddComponent<FirstLevelDemo>();
    demo.allowed = allowed;
    GameObject& visuals = scene.CreateObject("DemoVisuals", &root);
    demo.visuals = &visuals;

    // Takes every press while the demonstration runs; the demonstration itself reads the press.
    Button& blocker = Child(scene, &visuals, "DemoSkip", {0, 0, 0}).AddComponent<Button>();
    blocker.width = blocker.height = 40;
    blocker.sortingOrder = BLOCKER_ORDER;

    GameObject& ball = Child(scene, &visuals, "DemoBall", {0, FirstLevelDemo::START_DISTANCE, 0});
    demo.ball = &ball;
    SpriteRenderer& trail = Child(scene, &ball, "Trail", {}).AddComponent<SpriteRenderer>();
    trail.sprite = TrailSprite();
    trail.sortingOrder = 19;
    demo.ballTrail = &trail;
    GameObject& bodyObj = Child(scene, &ball, "Body", {});
    SpriteRenderer& body = bodyObj.AddComponent<SpriteRenderer>();
    body.sprite = DiscSprite();
    body.sortingOrder = 20;
    // A small ball of the game: one unit across at scale 1, shown at its scale.
    ball.SetLocalScale({BALL_SCALE_OF_TEN, BALL_SCALE_OF_TEN, 1});
    demo.ballRadius = BALL_SCALE_OF_TEN * 0.5f;
    demo.ballBody = &body;
    // The shape of the colour-blind aid, sized and drawn as on the game's own balls.
    demo.symbol = &AddColorSymbol(scene, bodyObj, 0.62f, 21, 40);
    demo.symbol->fadeWith = &body;

    SpriteRenderer& glow = Child(scene, &visuals, "DemoGlow", {}).AddComponent<SpriteRenderer>();
    glow.sprite = GlowSprite();
    glow.sortingOrder = 23;  // over the ball and its shape
    demo.glow = &glow;

    Text& line = AddText(Child(scene, &visuals, "DemoLine", {0, -2.45f, 0}),
                         {.size = TYPE_BODY * 1.05f, .color = LINE_COLOR, .bold = true, .order = DEMO_ORDER},
                         Texts::DemoLine());
    demo.line = &line;
    Text& note = AddText(Child(scene, &visuals, "DemoSkipNote", {0, -4.72f, 0}),
                         {.size = TYPE_SMALL, .color = NOTE_COLOR, .order = DEMO_ORDER}, Texts::DemoSkip());
    demo.skipNote = &note;

    // The hand drags along the lower part of the screen, its fingertip a little under the line.
    constexpr float fingertipAt = -3.15f;
    GameObject& hand = Child(scene, &visuals, "DemoHand", {0, fingertipAt - HAND_FINGERTIP_Y * DEMO_HAND_SCALE, 0});
    hand.SetLocalScale({DEMO_HAND_SCALE, DEMO_HAND_SCALE, 1});
    SpriteRenderer& handImg = hand.AddComponent<SpriteRenderer>();
    handImg.sprite = HandSprite();
    handImg.sortingOrder = DEMO_ORDER + 1;
    demo.hand = &hand;
    demo.handImage = &handImg;
    return demo;
}

}  // namespace cr::scene
