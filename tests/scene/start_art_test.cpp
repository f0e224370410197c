// Pictures that no start shows wait until they are first drawn, so the first frame does not wait for them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <vector>

#include "balls/ball.h"
#include "platform/draw/draw_list.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "scene/game_world.h"
#include "scene/ring_art.h"
#include "scene/view_table.h"
#include "platform/ui.h"

namespace cr {
namespace {

using testing::GameWorld;

constexpr int SLIDE_FRAMES = 32;  // 0.5 s and a frame to spare

bool Drawn(const Image* image) { return image && image->IsReady(); }

// The skull (dead-zone arcs, the info screen), the lost game's red border, the balls and the first
// level's demonstration: unpainted on the main menu, which every start shows first; the skull painted
// once the info screen is drawn. Prints what it
// saw for a failing test's output.
bool PicturesWaitUntilDrawn() {
    GameWorld w;
    w.Frames(3);
    DrawList list;
    BuildDrawList(w.scene, list);
    const Image* skull = scene::SkullSprite()->texture.get();
    const GameObject* panel = w.scene.Find("GameOverPanel");
    const UIImage* border = panel ? panel->GetComponent<UIImage>() : nullptr;
    const Image* borderImage = border && border->sprite ? border->sprite->texture.get() : nullptr;
    const bool skullAtStart = Drawn(skull), borderAtStart = Drawn(borderImage);
    // The first level's demonstration, which runs when a new player's first game starts.
    std::vector<SpriteRenderer*> demo;
    if (const GameObject* root = w.scene.Find("FirstLevelDemo")) root->GetComponentsInChildren(demo);
    bool demoAtStart = demo.empty();
    // (The colour-blind aid's renderers get their pictures when the demonstration picks its ball.)
    for (const SpriteRenderer* r : demo) demoAtStart = demoAtStart || (r->sprite && Drawn(r->sprite->texture.get()));
    // The balls' pictures, from a ball made now (the start shows none yet).
    const Ball* ball = w.scene.Instantiate("Ball").GetComponent<Ball>();
    const bool ballsAtStart = !ball || Drawn(ball->normalBall->texture.get()) ||
                              Drawn(ball->healthBall->texture.get()) ||
                              Drawn(ball->trailRenderer->sprite->texture.get());

    w.Tap("InfoButton");
    w.Frames(SLIDE_FRAMES);
    const bool onInfo = scene::ShownView(w.scene) == "info";
    BuildDrawList(w.scene, list);
    const bool skullOnInfo = Drawn(skull);
    std::cerr << "skull painted at start " << skullAtStart << ", border found " << (borderImage != nullptr)
              << ", border painted at start " << borderAtStart << ", balls painted at start " << ballsAtStart
              << ", demonstration's pictures (" << demo.size() << ") painted at start " << demoAtStart
              << ", info shown " << onInfo
              << ", skull painted there " << skullOnInfo << '\n';
    return !skullAtStart && borderImage && !borderAtStart && !ballsAtStart && !demoAtStart && onInfo && skullOnInfo;
}

// In a fresh process: the skull is one picture for the whole process, and another test may have drawn it.
TEST(StartArt, TheSkullTheBorderAndTheBallsArePaintedWhenFirstDrawnNotAtTheStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(PicturesWaitUntilDrawn() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace cr
