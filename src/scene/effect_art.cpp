#include "scene/effect_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fx/game_over_border_flash.h"
#include "fx/game_over_effect.h"
#include "fx/level_completed_effect.h"
#include "platform/game_object.h"
#include "platform/renderers.h"
#include "platform/ui.h"
#include "scene/art.h"

namespace cr::scene {
namespace {

constexpr int GLOW_PIXELS = 256;  // side of the flash and glare textures; soft pictures scale well
constexpr float BORDER_PIXELS_PER_UNIT = 32;

constexpr Color WAVE_COLOR{1.0f, 0.36f, 0.12f, 0.55f};
constexpr Color GOLD{1.0f, 0.78f, 0.32f, 1};
constexpr Color WHITE{1, 1, 1, 1};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The wave's look: it fades as its hole opens, so by the time the copy goes it has all but vanished
// instead of blinking out. It reads the radius the effect wrote this frame, after the effect's step.
class WaveShade : public Component {
public:
    float baseAlpha = 1;
    void LateUpdate() override {
        auto* r = Object().GetComponent<ShapeRenderer>();
        if (!r) return;
        const float inner = r->GetMaterial().GetFloat("_InnerRadius", 0);
        const float open = Clamp01(inner / GameOverEffect::WAVE_MAX_BLAST_RADIUS);
        r->color.a = baseAlpha * std::pow(1 - open, 1.5f);
    }
};

// Fills a square texture from a function of the point in [-1, 1]^2 (centre 0, edge 1).
template <class Shade>
std::shared_ptr<Image> RadialImage(int side, Shade shade) {
    auto image = std::make_shared<Image>(side, side);
    const float half = static_cast<float>(side) * 0.5f;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const float u = (static_cast<float>(i) + 0.5f - half) / half;
            const float v = (static_cast<float>(j) + 0.5f - half) / half;
            art::Put(*image, i, j, shade(u, v));
        }
    return image;
}

std::shared_ptr<const Sprite> MakeFlashSprite() {
    auto image = RadialImage(GLOW_PIXELS, [](float u, float v) {
        const float r = std::hypot(u, v);
        // A broad body that washes over the whole ring at its peak and dies out smoothly at the rim;
        // warm towards the rim so the fading edge is not grey.
        const float body = Clamp01(1 - r * r);
        const float alpha = Clamp01(1.2f * body * body);
        return Lerp(WHITE, Color{1.0f, 0.9f, 0.75f, 1}, Clamp01(r)).WithAlpha(alpha);
    });
    return Sprite::Whole(std::move(image), GLOW_PIXELS / FLASH_DIAMETER, "game over flash");
}

std::shared_ptr<const Sprite> MakeGlareSprite() {
    auto image = RadialImage(GLOW_PIXELS, [](float u, float v) {
        const float r = std::hypot(u, v);
        const float theta = std::atan2(v, u);
        const float core = std::exp(-(r / 0.10f) * (r / 0.10f));
        const float halo = 0.7f * std::exp(-(r / 0.30f) * (r / 0.30f));
        // Eight long rays and eight short ones between them, thinning and fading outwards.
        const float longRays = std::pow(std::abs(std::cos(4 * theta)), 40.0f) * std::pow(Clamp01(1 - r), 1.5f);
        const float shortRays =
            0.6f * std::pow(std::abs(std::sin(4 * theta)), 60.0f) * std::pow(Clamp01(1 - r / 0.6f), 2.0f);
        const float rays = longRays + shortRays;
        // The last bit of the radius fades to nothing, so no ray ends at the texture's edge.
        const float rim = Clamp01((1 - r) / 0.12f);
        const float alpha = Clamp01(core + halo + rays) * rim;
        const float whiteness = Clamp01(1.5f * core + 0.4f * rays + 0.2f * halo);
        return Lerp(GOLD, WHITE, whiteness).WithAlpha(alpha);
    });
    return Sprite::Whole(std::move(image), GLOW_PIXELS / GLARE_DIAMETER, "level completed glare");
}

void RegisterGameOverEffect(Scene& scene, bool debugKeys) {
    scene.RegisterTemplate("GameOverEffect", [debugKeys](Scene& s) -> GameObject& {
        GameObject& root = s.CreateObject("GameOverEffect");
        GameOverEffect& effect = root.AddComponent<GameOverEffect>();
        effect.debugKeys = debugKeys;

        GameObject& wave = s.CreateObject("AfterWave", &root);
        ShapeRenderer& shape = wave.AddComponent<ShapeRenderer>();
        shape.kind = ShapeKind::Annulus;
        shape.size = WAVE_SIZE;
        shape.color = WAVE_COLOR;
        shape.sortingOrder = EFFECT_WAVE_ORDER;
        shape.GetMaterial().SetFloat("_InnerRadius", 0);
        shape.GetMaterial().SetFloat("_OuterRadius", 2);
        wave.AddComponent<WaveShade>().baseAlpha = WAVE_COLOR.a;
        effect.afterWave = &wave;

        GameObject& blast = s.CreateObject("InitialBlast", &root);
        SpriteRenderer& flash = blast.AddComponent<SpriteRenderer>();
        flash.sprite = FlashSprite();
        flash.color = WHITE.WithAlpha(0);  // the flash fades in from nothing
        flash.sortingOrder = EFFECT_FLASH_ORDER;
        effect.initialBlast = &blast;
        return root;
    });
}

void RegisterLevelCompletedEffect(Scene& scene, bool debugKeys) {
    scene.RegisterTemplate("LevelCompletedEffect", [debugKeys](Scene& s) -> GameObject& {
        GameObject& root = s.CreateObject("LevelCompletedEffect");
        LevelCompletedEffect& effect = root.AddComponent<LevelCompletedEffect>();
        effect.debugKeys = debugKeys;

        GameObject& glare = s.CreateObject("Glare", &root);
        glare.SetLocalScale(Vec3::One() * GLARE_START_SCALE);
        SpriteRenderer& r = glare.AddComponent<SpriteRenderer>();
        r.sprite = GlareSprite();
        r.color = WHITE.WithAlpha(0);
        r.sortingOrder = EFFECT_GLARE_ORDER;
        effect.glare = &glare;
        return root;
    });
}

}  // namespace

std::shared_ptr<const Sprite> FlashSprite() {
    static const std::shared_ptr<const Sprite> sprite = MakeFlashSprite();
    return sprite;
}

std::shared_ptr<const Sprite> GlareSprite() {
    static const std::shared_ptr<const Sprite> sprite = MakeGlareSprite();
    return sprite;
}

std::shared_ptr<const Sprite> BorderSprite(float width, float height) {
    const int w = std::max(1, static_cast<int>(std::lround(width * BORDER_PIXELS_PER_UNIT)));
    const int h = std::max(1, static_cast<int>(std::lround(height * BORDER_PIXELS_PER_UNIT)));
    // Painted when first drawn: the border shows only when a game is lost, so no start waits for it.
    auto image = std::make_shared<Image>(w, h, [](Image& img) {
        const int w = img.Width(), h = img.Height();
        // How far the red reaches in from each edge, in pixels: a fifth of the shorter side.
        const float band = std::max(1.0f, 0.2f * static_cast<float>(std::min(w, h)));
        auto edge = [band](float distance) { return std::pow(Clamp01(1 - distance / band), 2.2f); };
        // The reach from the sides depends on the column only, from the top and bottom on the row only.
        std::vector<float> across(static_cast<std::size_t>(w)), down(static_cast<std::size_t>(h));
        for (int i = 0; i < w; ++i) {
            const float x = static_cast<float>(i) + 0.5f;
            across[static_cast<std::size_t>(i)] = std::max(edge(x - 0.5f), edge(static_cast<float>(w) - 0.5f - x));
        }
        for (int j = 0; j < h; ++j) {
            const float y = static_cast<float>(j) + 0.5f;
            down[static_cast<std::size_t>(j)] = std::max(edge(y - 0.5f), edge(static_cast<float>(h) - 0.5f - y));
        }
        for (int j = 0; j < h; ++j) {
            const float ay = down[static_cast<std::size_t>(j)];
            for (int i = 0; i < w; ++i) {
                const float ax = across[static_cast<std::size_t>(i)];
                // Two edges together deepen the corner instead of making a hard seam.
                const float alpha = 1 - (1 - ax) * (1 - ay);
                art::Put(img, i, j, WHITE.WithAlpha(alpha));
            }
        }
    });
    return Sprite::Whole(std::move(image), BORDER_PIXELS_PER_UNIT, "game over border");
}

void RegisterEffectTemplates(Scene& scene, bool debugKeys) {
    RegisterGameOverEffect(scene, debugKeys);
    RegisterLevelCompletedEffect(scene, debugKeys);
}

GameObject& BuildBorderPanel(Scene& scene, GameObject* parent, float width, float height) {
    GameObject& panel = scene.CreateObject("GameOverPanel", parent);
    UIImage& image = panel.AddComponent<UIImage>();
    image.sprite = BorderSprite(width, height);
    image.color = Color{1, 0, 0, 0};
    image.width = width;
    image.height = height;
    image.sortingOrder = BORDER_ORDER;
    return panel;
}

GameOverBorderFlash& AddBorderFlash(Scene& scene, GameObject& camera, float viewWidth, float viewHeight,
                                    bool debugKeys) {
    GameObject& panel = BuildBorderPanel(scene, &camera, viewWidth, viewHeight);
    GameOverBorderFlash& flash = camera.AddComponent<GameOverBorderFlash>();
    flash.gameOverPanel = &panel;
    flash.debugKeys = debugKeys;
    return flash;
}

}  // namespace cr::scene
