#include "scene/ball_art.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "balls/ball.h"
#include "balls/ball_score_fade_out.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene/symbol_art.h"

namespace cr::scene {

namespace {

// Pictures are drawn white (the renderer's tint gives the colour) at 64 pixels per world unit, so a
// ball's body is one unit across at scale 1 and its radius is half a unit.
constexpr int BALL_PIXELS = 64;
constexpr float PIXELS_PER_UNIT = 64.0f;
constexpr int TRAIL_WIDTH = 64;
constexpr int TRAIL_LENGTH = 192;  // three ball diameters
constexpr float EDGE_SOFTNESS = 2.5f;  // pixels over which the disc's edge fades out

constexpr int TRAIL_SORTING_ORDER = 19;
constexpr int BODY_SORTING_ORDER = 20;
constexpr int SYMBOL_SORTING_ORDER = 21;  // the rim; the fill one above
// The aid's shape fills most of the body's disc (one unit across at scale 1), clear of its soft edge.
constexpr float SYMBOL_SIZE = 0.62f;
// About the shape's size on screen for the smallest ball on a 1080 x 1920 screen (36 pixels): larger
// balls enlarge it a little, which stays smooth; shrinking a picture far, without mip levels, would not.
constexpr int SYMBOL_PIXELS = 40;
constexpr float LABEL_FONT_SIZE = 0.3f;
// The label's dark edge: how far its copies sit from the text (about 2 pixels of a 540-pixel-wide
// screen, 5 of a 1080 x 2400 one) and how many go round it.
constexpr float LABEL_EDGE = 0.07f * LABEL_FONT_SIZE;
constexpr int LABEL_EDGE_COPIES = 8;

float Smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Coverage of a pixel by a shape whose signed distance (negative inside) is d pixels.
float Coverage(float d, float softness) { return Smooth01(0.5f - d / softness); }

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void Put(Image& img, int x, int y, float grey, float alpha) {
    std::uint8_t* p = img.Pixel(x, y);
    p[0] = p[1] = p[2] = Byte(grey);
    p[3] = Byte(alpha);
}

// Distance (negative inside) from the pixel centre to the disc that fills the picture.
float DiscDistance(int x, int y) {
    const float c = BALL_PIXELS * 0.5f;
    const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
    return std::sqrt(dx * dx + dy * dy) - (c - 1.0f);
}

// The balls' pictures are painted when first drawn: no start shows a ball in its first frames.
std::shared_ptr<const Sprite> MakeNormalBall() {
    auto img = std::make_shared<Image>(BALL_PIXELS, BALL_PIXELS, [](Image& out) {
        for (int y = 0; y < BALL_PIXELS; ++y)
            for (int x = 0; x < BALL_PIXELS; ++x) Put(out, x, y, 1.0f, Coverage(DiscDistance(x, y), EDGE_SOFTNESS));
    });
    return Sprite::Whole(img, PIXELS_PER_UNIT, "ball_normal");
}

// Distance (negative inside) to a plus sign centred on the picture.
float CrossDistance(int x, int y) {
    const float c = BALL_PIXELS * 0.5f;
    const float px = std::abs(static_cast<float>(x) + 0.5f - c), py = std::abs(static_cast<float>(y) + 0.5f - c);
    const float armHalfLength = BALL_PIXELS * 0.30f, armHalfWidth = BALL_PIXELS * 0.10f;
    auto box = [](float qx, float qy, float hx, float hy) {
        const float ox = qx - hx, oy = qy - hy;
        const float outside = std::hypot(std::max(ox, 0.0f), std::max(oy, 0.0f));
        return outside + std::min(std::max(ox, oy), 0.0f);
    };
    return std::min(box(px, py, armHalfLength, armHalfWidth), box(px, py, armHalfWidth, armHalfLength));
}

// The disc a shade darker, with a white cross edged in a darker line: tinted, the cross shows the
// ball's colour at full strength on a deeper disc, so the colour still reads.
std::shared_ptr<const Sprite> MakeHealthBall() {
    auto img = std::make_shared<Image>(BALL_PIXELS, BALL_PIXELS, [](Image& out) {
        constexpr float discGrey = 0.68f, outlineGrey = 0.38f, outlineWidth = 2.0f;
        for (int y = 0; y < BALL_PIXELS; ++y) {
            for (int x = 0; x < BALL_PIXELS; ++x) {
                const float cross = CrossDistance(x, y);
                const float inCross = Coverage(cross, 1.5f);
                const float inOutline = Coverage(cross - outlineWidth, 1.5f);
                float grey = discGrey + (outlineGrey - discGrey) * inOutline;
                grey += (1.0f - grey) * inCross;
                Put(out, x, y, grey, Coverage(DiscDistance(x, y), EDGE_SOFTNESS));
            }
        }
    });
    return Sprite::Whole(img, PIXELS_PER_UNIT, "ball_health");
}

// A streak for a ball coming from straight above: as wide as the ball at its centre, tapering and
// fading upward, behind the ball. Its pivot is the bottom centre, the ball's centre.
std::shared_ptr<const Sprite> MakeTrail() {
    auto img = std::make_shared<Image>(TRAIL_WIDTH, TRAIL_LENGTH, [](Image& out) {
        for (int y = 0; y < TRAIL_LENGTH; ++y) {
            const float along = (static_cast<float>(y) + 0.5f) / TRAIL_LENGTH;  // 0 at the ball, 1 at the tip
            const float halfWidth = TRAIL_WIDTH * 0.5f * std::pow(1.0f - along, 0.7f);
            const float fade = std::pow(1.0f - along, 1.5f);
            for (int x = 0; x < TRAIL_WIDTH; ++x) {
                const float fromAxis = std::abs(static_cast<float>(x) + 0.5f - TRAIL_WIDTH * 0.5f);
                Put(out, x, y, 1.0f, fade * Coverage(fromAxis - halfWidth, EDGE_SOFTNESS));
            }
        }
    });
    auto sprite = Sprite::Whole(img, PIXELS_PER_UNIT, "ball_trail");
    sprite->pivot = {TRAIL_WIDTH * 0.5f, 0.0f};
    return sprite;
}

}  // namespace

void RegisterBallTemplates(Scene& scene) {
    const auto normal = MakeNormalBall();
    const auto health = MakeHealthBall();
    const auto trail = MakeTrail();

    scene.RegisterTemplate("Ball", [normal, health, trail](Scene& s) -> GameObject& {
        GameObject& root = s.CreateObject("Ball");
        GameObject& trailObject = s.CreateObject("Trail", &root);
        SpriteRenderer& trailRenderer = trailObject.AddComponent<SpriteRenderer>();
        trailRenderer.sprite = trail;
        trailRenderer.sortingOrder = TRAIL_SORTING_ORDER;
        GameObject& body = s.CreateObject("Body", &root);
        SpriteRenderer& spr = body.AddComponent<SpriteRenderer>();
        spr.sprite = normal;
        spr.sortingOrder = BODY_SORTING_ORDER;

        Ball& ball = root.AddComponent<Ball>();
        ball.normalBall = normal;
        ball.healthBall = health;
        ball.scaleOfTen = BALL_SCALE_OF_TEN;
        ball.trailRenderer = &trailRenderer;
        ball.spr = &spr;
        // On the body, so it shrinks into the ring and fades with the body.
        ball.symbol = &AddColorSymbol(s, body, SYMBOL_SIZE, SYMBOL_SORTING_ORDER, SYMBOL_PIXELS);
        ball.symbol->fadeWith = &spr;
        return root;
    });

    scene.RegisterTemplate("BallScore", [](Scene& s) -> GameObject& {
        GameObject& root = s.CreateObject("BallScore");
        Text& text = root.AddComponent<Text>();
        text.fontSize = LABEL_FONT_SIZE;
        text.bold = true;
        BallScoreFadeOut& label = root.AddComponent<BallScoreFadeOut>();
        label.scoreText = &text;
        // The dark edge: eight copies a little off the text all round, under it.
        for (int k = 0; k < LABEL_EDGE_COPIES; ++k) {
            const float a = 2 * PI * static_cast<float>(k) / LABEL_EDGE_COPIES;
            GameObject& copy = s.CreateObject("Edge " + std::to_string(k), &root);
            copy.SetLocalPosition({LABEL_EDGE * std::cos(a), LABEL_EDGE * std::sin(a), 0});
            Text& e = copy.AddComponent<Text>();
            e.fontSize = LABEL_FONT_SIZE;
            e.bold = true;
            e.sortingOrder = text.sortingOrder - 1;
            label.edge.push_back(&e);
        }
        return root;
    });
}

}  // namespace cr::scene
