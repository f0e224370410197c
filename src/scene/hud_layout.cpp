#include "scene/hud_layout.h"

#include <cmath>

#include "platform/scene.h"
#include "platform/renderers.h"
#include "platform/ui.h"
#include "scene/art.h"
#include "ui/goal_hint.h"
#include "ui/hint.h"
#include "ui/level_multiplier_view_updater.h"
#include "ui/level_progress_update.h"
#include "ui/level_progress_view_updater.h"
#include "ui/score_ui_updater.h"
#include "ui/speed_text.h"

namespace cr::scene {
namespace {

constexpr int HUD_ORDER = 150;  // above the ring and balls, under effects and ads
const Color HUD_WHITE{0.96f, 0.97f, 1.0f, 1};
const Color HUD_DIM{0.66f, 0.7f, 0.8f, 1};

Text& AddText(Scene& scene, GameObject& parent, const char* name, Vec3 pos, float size, Color color, bool bold,
              const char* initial = "") {
    GameObject& o = scene.CreateObject(name, &parent);
    o.SetLocalPosition(pos);
    Text& t = o.AddComponent<Text>();
    t.text = initial;
    t.fontSize = size;
    t.color = color;
    t.bold = bold;
    t.sortingOrder = HUD_ORDER;
    return t;
}

// A pointing hand, finger up, drawn white with a soft grey edge; its wrist is at the image's bottom.
std::shared_ptr<const Sprite> HandSprite() {
    constexpr float ppu = 200;
    auto img = art::Paint(120, 170, ppu, [](Vec2 p) {
        float d = art::RoundedBox(p, {0.0f, -0.2f}, {0.17f, 0.17f}, 0.08f);                // palm
        d = std::min(d, art::Capsule(p, {-0.06f, -0.05f}, {-0.06f, 0.33f}, 0.058f));        // index finger
        d = std::min(d, art::Capsule(p, {0.16f, -0.22f}, {0.25f, -0.05f}, 0.05f));          // thumb
        for (int i = 0; i < 3; ++i)                                                          // folded fingers
            d = std::min(d, art::Circle(p, {0.05f + 0.07f * i, -0.05f - 0.01f * i}, 0.055f));
        const float fill = art::Cover(d + 0.012f, 0.01f);
        const float edge = art::Cover(d, 0.012f);
        const float shade = 0.55f + 0.45f * fill;
        return Color{shade, shade, shade * 1.02f, edge * 0.95f};
    });
    auto s = Sprite::Whole(std::move(img), ppu, "hand");
    s->pivot = {60, 0};  // rock about the wrist
    return s;
}

}  // namespace

HudObjects BuildHud(Scene& scene, GameObject& playView, bool debug) {
    HudObjects out;
    GameObject& hud = scene.CreateObject("HUD", &playView);

    Text& score = AddText(scene, hud, "Score", {0, 4.05f, 0}, 0.78f, HUD_WHITE, true, "0");
    score.Object().AddComponent<ScoreUIUpdater>().text = &score;

    // The multiplier and, right of it, how far the next one is.
    Text& mult = AddText(scene, hud, "Multiplier", {-1.55f, 3.38f, 0}, 0.34f, HUD_WHITE, true, "x 1");
    mult.Object().AddComponent<LevelMultiplierViewUpdater>().text = &mult;
    GameObject& track = scene.CreateObject("ProgressTrack", &hud);
    track.SetLocalPosition({0.25f, 3.38f, 0});
    UIImage& trackImg = track.AddComponent<UIImage>();
    trackImg.width = 2.6f;
    trackImg.height = 0.12f;
    trackImg.cornerRadius = 0.06f;
    trackImg.color = {1, 1, 1, 0.12f};
    trackImg.sortingOrder = HUD_ORDER - 1;
    GameObject& bar = scene.CreateObject("ProgressBar", &hud);
    bar.SetLocalPosition(track.LocalPosition());
    UIImage& barImg = bar.AddComponent<UIImage>();
    barImg.width = trackImg.width;
    barImg.height = trackImg.height;
    barImg.cornerRadius = trackImg.cornerRadius;
    barImg.color = {1.0f, 0.82f, 0.25f, 1};
    barImg.fillAmount = 0;
    barImg.sortingOrder = HUD_ORDER;
    bar.AddComponent<LevelProgressViewUpdater>().bar = &barImg;

    Text& goal = AddText(scene, hud, "GoalProgress", {0, 2.9f, 0}, 0.3f, HUD_DIM, false);
    LevelProgressUpdate& lpu = goal.Object().AddComponent<LevelProgressUpdate>();
    lpu.text = &goal;
    lpu.scoreCountingColor = HUD_DIM;
    lpu.lifeCountingColor = {1.0f, 0.55f, 0.6f, 1};
    lpu.completedColor = {0.45f, 1.0f, 0.6f, 1};

    Text& message = AddText(scene, hud, "GoalMessage", {0, -3.05f, 0}, 0.44f, HUD_WHITE, true);
    message.Object().AddComponent<GoalHint>().text = &message;

    if (debug) {
        Text& speed = AddText(scene, hud, "BallSpeed", {0, -4.6f, 0}, 0.22f, HUD_DIM, false);
        speed.Object().AddComponent<SpeedText>().text = &speed;
    }

    // The hand rocks below and right of the ring, where a right-handed thumb would drag.
    GameObject& hintObj = scene.CreateObject("HandHint", &hud);
    hintObj.SetLocalPosition({1.05f, -2.75f, 0});
    GameObject& hand = scene.CreateObject("Hand", &hintObj);
    SpriteRenderer& handImg = hand.AddComponent<SpriteRenderer>();
    handImg.sprite = HandSprite();
    handImg.sortingOrder = HUD_ORDER + 1;
    Hint& hint = hintObj.AddComponent<Hint>();
    hint.hand = &hand;
    hintObj.SetActive(false);  // shown by the first game only
    out.hint = &hint;
    return out;
}

}  // namespace cr::scene
