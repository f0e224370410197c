#include "scene/hud_layout.h"

#include <cmath>

#include "platform/scene.h"
#include "platform/renderers.h"
#include "platform/ui.h"
#include "scene/hand_art.h"
#include "scene/art.h"
#include "scene/hud_backing.h"
#include "scene/widgets.h"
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
constexpr int PLATE_ORDER = HUD_ORDER - 3;  // under the HUD's texts and bar, over the balls
const Color PLATE{0.02f, 0.025f, 0.06f, 1};
const Color HUD_WHITE{0.96f, 0.97f, 1.0f, 1};
const Color HUD_DIM{0.66f, 0.7f, 0.8f, 1};

// The HUD's two kinds of line: bright and bold for the figures, dim for what explains them.
TextLook Bright(float size) { return {.size = size, .color = HUD_WHITE, .bold = true, .order = HUD_ORDER}; }
TextLook Dim(float size) { return {.size = size, .color = HUD_DIM, .order = HUD_ORDER}; }

// A plate under `text` that follows its size and fade (HudBacking).
void AddPlate(Scene& scene, Text& text, float minWidth = 0) {
    GameObject& o = Child(scene, &text.Object(), "Plate", {});
    UIImage& plate = AddPanel(o, {.corner = 0.16f, .color = PLATE, .order = PLATE_ORDER});
    HudBacking& backing = o.AddComponent<HudBacking>();
    backing.text = &text;
    backing.plate = &plate;
    backing.minWidth = minWidth;
}

}  // namespace

HudObjects BuildHud(Scene& scene, GameObject& playView, bool debug, const ScreenFit& fit) {
    HudObjects out;
    GameObject& hud = scene.CreateObject("HUD", &playView);
    // The top lines stand as high as the screen lets them: a taller screen gives them room above the
    // play field, where fewer balls pass, instead of leaving it empty.
    const float top = fit.TopRoom();

    Text& score = AddText(Child(scene, &hud, "Score", {0, 4.15f + top, 0}), Bright(0.78f), "0");
    score.maxWidth = CONTENT_WIDTH - 0.4f;
    score.Object().AddComponent<ScoreUIUpdater>().text = &score;
    AddPlate(scene, score, 1.1f);

    // The multiplier and, right of it, how far the next one is, on one plate.
    const float rowY = 3.38f + top;
    AddPanel(Child(scene, &hud, "MultiplierPlate", {-0.18f, rowY, 0}),
             {.width = 3.9f, .height = 0.56f, .corner = 0.16f, .color = PLATE.WithAlpha(0.85f), .order = PLATE_ORDER});
    Text& mult = AddText(Child(scene, &hud, "Multiplier", {-1.55f, rowY, 0}), Bright(0.34f), "x 1");
    mult.maxWidth = 0.95f;
    mult.Object().AddComponent<LevelMultiplierViewUpdater>().text = &mult;
    // The bar fills over its track.
    const Vec3 barAt{0.25f, rowY, 0};
    PanelLook bar{.width = 2.6f, .height = 0.12f, .corner = 0.06f, .color = {1, 1, 1, 0.12f}, .order = HUD_ORDER - 1};
    AddPanel(Child(scene, &hud, "ProgressTrack", barAt), bar);
    bar.color = {1.0f, 0.82f, 0.25f, 1};
    bar.order = HUD_ORDER;
    GameObject& barObj = Child(scene, &hud, "ProgressBar", barAt);
    UIImage& barImg = AddPanel(barObj, bar);
    barImg.fillAmount = 0;
    barObj.AddComponent<LevelProgressViewUpdater>().bar = &barImg;

    Text& goal = AddText(Child(scene, &hud, "GoalProgress", {0, 2.84f + top, 0}), Dim(0.3f));
    goal.maxWidth = CONTENT_WIDTH - 0.4f;
    AddPlate(scene, goal);
    LevelProgressUpdate& lpu = goal.Object().AddComponent<LevelProgressUpdate>();
    lpu.text = &goal;
    lpu.scoreCountingColor = HUD_DIM;
    lpu.lifeCountingColor = {1.0f, 0.55f, 0.6f, 1};
    lpu.completedColor = {0.45f, 1.0f, 0.6f, 1};

    // The goal message, fitted to the screen's width: "Heal the ring to full!" is the longest there is.
    Text& message = AddText(Child(scene, &hud, "GoalMessage", {0, -3.05f, 0}), Bright(0.44f));
    message.maxWidth = CONTENT_WIDTH - 0.4f;
    message.Object().AddComponent<GoalHint>().text = &message;
    AddPlate(scene, message);

    if (debug) {
        Text& speed = AddText(Child(scene, &hud, "BallSpeed", {0, -4.6f, 0}), Dim(0.22f));
        speed.Object().AddComponent<SpeedText>().text = &speed;
    }

    // The hand rocks below and right of the ring, where a right-handed thumb would drag.
    GameObject& hintObj = Child(scene, &hud, "HandHint", {1.05f, -2.62f, 0});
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
