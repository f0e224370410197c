// The generated effect art and how the templates put it together.

#include "scene/effect_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "fx/game_over_effect.h"
#include "fx/level_completed_effect.h"
#include "fx_fixture.h"
#include "platform/renderers.h"
#include "platform/ui.h"

namespace cr {
namespace {

using fxtest::EffectScene;

// Ring, balls and their labels draw well below this; ring radius about 1.5 world units.
constexpr int HIGHEST_GAME_ORDER = 100;
constexpr float RING_RADIUS = 1.5f;
// The view of the portrait game: 10 units high, 9:16.
constexpr float VIEW_HALF_WIDTH = 2.8125f, VIEW_HALF_HEIGHT = 5;

// Alpha at a point of the sprite given in [-1, 1] across its picture (0 = centre).
float AlphaAt(const Sprite& s, float u, float v) {
    const Image& img = *s.texture;
    const int x = std::clamp(static_cast<int>((u + 1) * 0.5f * static_cast<float>(img.Width())), 0, img.Width() - 1);
    const int y = std::clamp(static_cast<int>((v + 1) * 0.5f * static_cast<float>(img.Height())), 0, img.Height() - 1);
    return img.AlphaAt(x, y);
}

float MaxEdgeAlpha(const Image& img) {
    float m = 0;
    for (int i = 0; i < img.Width(); ++i) m = std::max({m, img.AlphaAt(i, 0), img.AlphaAt(i, img.Height() - 1)});
    for (int j = 0; j < img.Height(); ++j) m = std::max({m, img.AlphaAt(0, j), img.AlphaAt(img.Width() - 1, j)});
    return m;
}

// Both glows: opaque in the middle, nothing at the texture's edge (no visible square), sized for the
// ring area.
TEST(EffectArt, GlowsAreBrightInTheMiddleAndVanishBeforeTheirEdge) {
    struct Case {
        const char* name;
        std::shared_ptr<const Sprite> sprite;
        float minDiameter, maxDiameter;  // world units at the largest scale it is shown at
        float scale;
    };
    const Case cases[] = {{"flash", scene::FlashSprite(), 4, 6, 1},
                          {"glare", scene::GlareSprite(), 4, 6, LevelCompletedEffect::GLARE_END_SCALE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.sprite, nullptr);
        EXPECT_GT(AlphaAt(*c.sprite, 0, 0), 0.95f);
        EXPECT_EQ(MaxEdgeAlpha(*c.sprite->texture), 0.0f);
        const float diameter = 2 * c.sprite->Extents().x * c.scale;
        EXPECT_GE(diameter, c.minDiameter);
        EXPECT_LE(diameter, c.maxDiameter + 1e-4f);
        // Soft: alpha falls steadily outwards along a diagonal.
        float previous = 2;
        for (float r = 0.0f; r < 0.95f; r += 0.1f) {
            const float a = AlphaAt(*c.sprite, r * 0.7071f, r * 0.7071f);
            EXPECT_LE(a, previous) << "at " << r;
            previous = a;
        }
    }
}

TEST(EffectArt, GlareIsAGoldenStarburst) {
    const Sprite& s = *scene::GlareSprite();
    // On a ray (straight right) against between two rays, at the same distance.
    const float onRay = AlphaAt(s, 0.6f, 0);
    const float theta = PI / 16;
    const float between = AlphaAt(s, 0.6f * std::cos(theta), 0.6f * std::sin(theta));
    EXPECT_GT(onRay, 2 * between);
    EXPECT_GT(onRay, 0.2f);
    // White-hot core, gold further out: less blue than red away from the centre.
    const Image& img = *s.texture;
    const auto* core = img.Pixel(img.Width() / 2, img.Height() / 2);
    const auto* halo = img.Pixel(img.Width() / 2 + img.Width() / 8, img.Height() / 2 + img.Height() / 8);
    EXPECT_GT(core[2], 240);
    EXPECT_LT(halo[2] + 40, halo[0]);
}

TEST(EffectArt, BorderIsClearInTheMiddleAndRedReadyAtEveryEdge) {
    const auto sprite = scene::BorderSprite(5.625f, 10);
    ASSERT_NE(sprite, nullptr);
    const Image& img = *sprite->texture;
    EXPECT_FALSE(img.IsReady()) << "painted before anyone drew it";
    img.Ready();
    // Its picture covers the view it is made for.
    EXPECT_NEAR(2 * sprite->Extents().x, 5.625f, 0.05f);
    EXPECT_NEAR(2 * sprite->Extents().y, 10.0f, 0.05f);
    EXPECT_EQ(AlphaAt(*sprite, 0, 0), 0.0f);
    EXPECT_EQ(AlphaAt(*sprite, 0.4f, 0.4f), 0.0f);
    const int w = img.Width(), h = img.Height();
    const int edges[4][2] = {{0, h / 2}, {w - 1, h / 2}, {w / 2, 0}, {w / 2, h - 1}};
    for (const auto& e : edges) {
        SCOPED_TRACE(testing::Message() << "edge pixel " << e[0] << "," << e[1]);
        EXPECT_GT(img.AlphaAt(e[0], e[1]), 0.95f);
        // White, so the image's red tint alone decides the colour.
        EXPECT_EQ(img.Pixel(e[0], e[1])[0], 255);
    }
    // Soft: falls off inwards from the left edge.
    for (int i = 1; i < w / 4; ++i) EXPECT_LE(img.AlphaAt(i, h / 2), img.AlphaAt(i - 1, h / 2)) << i;
}

TEST(EffectArt, GameOverTemplateLayersTheFlashOverTheWaveAboveTheGame) {
    EffectScene fx;
    GameObject& copy = fx.scene.Instantiate("GameOverEffect", Vec3{}, 0);
    auto* effect = copy.GetComponent<GameOverEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->initialBlast, nullptr);
    ASSERT_NE(effect->afterWave, nullptr);
    EXPECT_TRUE(copy.IsAncestorOf(*effect->initialBlast));
    EXPECT_TRUE(copy.IsAncestorOf(*effect->afterWave));
    auto* flash = effect->initialBlast->GetComponent<SpriteRenderer>();
    auto* wave = effect->afterWave->GetComponent<ShapeRenderer>();
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(wave, nullptr);
    EXPECT_NE(flash->sprite, nullptr);
    EXPECT_EQ(wave->kind, ShapeKind::Annulus);
    EXPECT_GT(wave->sortingOrder, HIGHEST_GAME_ORDER);
    EXPECT_GT(flash->sortingOrder, wave->sortingOrder);
    // The hole opens to about the ring's edge by the time the copy goes, and the band reaches past
    // the corners of the view.
    EXPECT_NEAR(0.4163f * wave->size, RING_RADIUS, 0.15f);
    EXPECT_GT(2 * wave->size, std::hypot(VIEW_HALF_WIDTH, VIEW_HALF_HEIGHT));
}

// The wave fades as it opens, so the copy's removal does not blink a tinted screen away.
TEST(EffectArt, WaveFadesAsItsHoleOpens) {
    EffectScene fx;
    GameObject& copy = fx.scene.Instantiate("GameOverEffect", Vec3{}, 0);
    auto* effect = copy.GetComponent<GameOverEffect>();
    auto* wave = effect->afterWave->GetComponent<ShapeRenderer>();
    const float start = wave->color.a;
    EXPECT_GT(start, 0.3f);
    fxtest::Watch watch;
    copy.AddComponent<fxtest::Watcher>(watch);
    std::vector<float> alpha;
    watch.eachFrame = [&] { alpha.push_back(wave->color.a); };
    effect->RunEffect();
    fx.Frames(42);
    ASSERT_EQ(alpha.size(), 42u);
    for (std::size_t k = 1; k < alpha.size(); ++k) EXPECT_LT(alpha[k], alpha[k - 1]) << k;
    EXPECT_LT(alpha.back(), 0.1f * start);
}

TEST(EffectArt, LevelCompletedTemplateStartsItsGlareSmallAndUnseen) {
    EffectScene fx;
    GameObject& copy = fx.scene.Instantiate("LevelCompletedEffect", Vec3{}, 0);
    auto* effect = copy.GetComponent<LevelCompletedEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->glare, nullptr);
    EXPECT_TRUE(copy.IsAncestorOf(*effect->glare));
    auto* glare = effect->glare->GetComponent<SpriteRenderer>();
    ASSERT_NE(glare, nullptr);
    EXPECT_EQ(glare->color.a, 0.0f);
    EXPECT_EQ(effect->glare->LocalScale(), Vec3::One() * scene::GLARE_START_SCALE);
    EXPECT_GT(glare->sortingOrder, HIGHEST_GAME_ORDER);
}

TEST(EffectArt, TemplatesHandTheirDebugKeySettingToEveryCopy) {
    for (bool debug : {true, false}) {
        EffectScene fx(debug);
        EXPECT_EQ(fx.scene.Instantiate("GameOverEffect", Vec3{}, 0).GetComponent<GameOverEffect>()->debugKeys, debug);
        GameObject& level = fx.scene.Instantiate("LevelCompletedEffect", Vec3{}, 0);
        EXPECT_EQ(level.GetComponent<LevelCompletedEffect>()->debugKeys, debug);
    }
}

}  // namespace
}  // namespace cr
