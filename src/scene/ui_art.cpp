#include "scene/ui_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace cr::scene {
namespace {

constexpr int BACKGROUND_PIXELS_WIDE = 270;
constexpr int BACKGROUND_PIXELS_HIGH = 480;
constexpr int ICON_PIXELS = 128;

constexpr Color BACKGROUND_TOP{0.105f, 0.115f, 0.225f, 1};
constexpr Color BACKGROUND_BOTTOM{0.030f, 0.034f, 0.075f, 1};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float SmoothStep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Signed distances in icon units: the icon spans [-1, 1] on both axes, negative inside.
struct P {
    float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

float Circle(P p, float r) { return Len(p) - r; }

float Segment(P p, P a, P b, float halfThickness) {
    const P pa = p - a, ba = b - a;
    const float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Len(P{pa.x - ba.x * h, pa.y - ba.y * h}) - halfThickness;
}

float Box(P p, P centre, P half, float round) {
    const P d{std::fabs(p.x - centre.x) - half.x + round, std::fabs(p.y - centre.y) - half.y + round};
    const float outside = Len(P{std::max(d.x, 0.0f), std::max(d.y, 0.0f)});
    return outside + std::min(std::max(d.x, d.y), 0.0f) - round;
}

// Any simple polygon (vertices in order).
template <std::size_t N>
float Polygon(P p, const std::array<P, N>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float sign = 1;
    for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const P e = v[j] - v[i], w = p - v[i];
        const float h = Clamp01(Dot(w, e) / Dot(e, e));
        const P b{w.x - e.x * h, w.y - e.y * h};
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }

// An arc of a circle of radius r from angle a0 to a1 (radians, counter-clockwise), round ends.
float Arc(P p, float r, float a0, float a1, float halfThickness) {
    float a = std::atan2(p.y, p.x);
    while (a < a0) a += 2 * kPi;
    if (a <= a1) return std::fabs(Len(p) - r) - halfThickness;
    const P e0{r * std::cos(a0), r * std::sin(a0)}, e1{r * std::cos(a1), r * std::sin(a1)};
    return std::min(Len(p - e0), Len(p - e1)) - halfThickness;
}

float PlayShape(P p) {
    // Shifted right of the middle so the triangle looks centred, as the eye weighs its broad side.
    const std::array<P, 3> tri{P{-0.40f, 0.62f}, P{-0.40f, -0.62f}, P{0.68f, 0}};
    return Polygon(P{p.x + 0.02f, p.y}, tri) - 0.07f;
}

float RetryShape(P p) {
    constexpr float r = 0.56f, half = 0.11f;
    const float a0 = 80 * kDegToRad, a1 = (360 + 10) * kDegToRad;
    const float ring = Arc(p, r, a0, a1, half);
    // The head at the top end, pointing the way the arrow turns (clockwise).
    const P at{r * std::cos(a0), r * std::sin(a0)};
    const P radial{std::cos(a0), std::sin(a0)};
    const P along{std::sin(a0), -std::cos(a0)};
    const std::array<P, 3> head{P{at.x + radial.x * 0.30f - along.x * 0.06f, at.y + radial.y * 0.30f - along.y * 0.06f},
                                P{at.x + along.x * 0.36f, at.y + along.y * 0.36f},
                                P{at.x - radial.x * 0.30f - along.x * 0.06f, at.y - radial.y * 0.30f - along.y * 0.06f}};
    return Union(ring, Polygon(p, head) - 0.03f);
}

float HomeShape(P p) {
    const std::array<P, 3> roof{P{-0.80f, 0.02f}, P{0.80f, 0.02f}, P{0, 0.74f}};
    const float house = Union(Polygon(p, roof) - 0.05f, Box(p, {0, -0.36f}, {0.52f, 0.42f}, 0.06f));
    return Subtract(house, Box(p, {0, -0.50f}, {0.15f, 0.30f}, 0.05f));
}

float GearShape(P p) {
    constexpr int teeth = 8;
    constexpr float sector = 2 * kPi / teeth;
    const float a = std::atan2(p.y, p.x);
    const float local = std::fmod(a + sector * 0.5f + 4 * kPi, sector) - sector * 0.5f;
    const float len = Len(p);
    const P q{len * std::cos(local), len * std::sin(local)};
    const float tooth = Box(q, {0.70f, 0}, {0.18f, 0.15f}, 0.05f);
    const float body = Union(Circle(p, 0.58f), tooth);
    return Subtract(body, Circle(p, 0.24f));
}

float InfoShape(P p) {
    return Union(Circle(P{p.x, p.y - 0.52f}, 0.15f), Box(p, {0, -0.22f}, {0.12f, 0.44f}, 0.08f));
}

float BackShape(P p) {
    constexpr float half = 0.10f;
    const P tip{-0.62f, 0};
    const float shaft = Segment(p, tip, {0.62f, 0}, half);
    const float upper = Segment(p, tip, {-0.14f, 0.48f}, half);
    const float lower = Segment(p, tip, {-0.14f, -0.48f}, half);
    return Union(shaft, Union(upper, lower));
}

std::function<float(P)> ShapeOf(Icon icon) {
    switch (icon) {
        case Icon::Play: return PlayShape;
        case Icon::Retry: return RetryShape;
        case Icon::Home: return HomeShape;
        case Icon::Gear: return GearShape;
        case Icon::Info: return InfoShape;
        case Icon::Back: return BackShape;
    }
    return PlayShape;
}

// Coverage from the distance, one pixel of soft edge.
std::shared_ptr<const Sprite> MakeIcon(Icon icon) {
    const std::function<float(P)> shape = ShapeOf(icon);
    auto image = std::make_shared<Image>(ICON_PIXELS, ICON_PIXELS);
    const float unitsPerPixel = 2.0f / ICON_PIXELS;
    for (int j = 0; j < ICON_PIXELS; ++j)
        for (int i = 0; i < ICON_PIXELS; ++i) {
            const P p{(static_cast<float>(i) + 0.5f) * unitsPerPixel - 1, (static_cast<float>(j) + 0.5f) * unitsPerPixel - 1};
            const float alpha = Clamp01(0.5f - shape(p) / unitsPerPixel);
            image->SetPixel(i, j, Color{1, 1, 1, alpha});
        }
    static constexpr std::array<const char*, 6> names{"play icon", "retry icon", "home icon",
                                                      "gear icon", "info icon", "back icon"};
    return Sprite::Whole(std::move(image), ICON_PIXELS, names[static_cast<std::size_t>(icon)]);
}

// A fixed hash of the pixel, for dithering: the same picture every run.
float Noise(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f - 0.5f;
}

std::shared_ptr<const Sprite> MakeBackground() {
    auto image = std::make_shared<Image>(BACKGROUND_PIXELS_WIDE, BACKGROUND_PIXELS_HIGH);
    const float w = BACKGROUND_PIXELS_WIDE, h = BACKGROUND_PIXELS_HIGH;
    for (int y = 0; y < BACKGROUND_PIXELS_HIGH; ++y)
        for (int x = 0; x < BACKGROUND_PIXELS_WIDE; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / w * 2 - 1;  // -1 .. 1 across
            const float v = (static_cast<float>(y) + 0.5f) / h * 2 - 1;  // -1 bottom .. 1 top
            const float t = SmoothStep(-1.1f, 1.1f, v);
            Color c = Lerp(BACKGROUND_BOTTOM, BACKGROUND_TOP, t);
            // A faint lift in the middle, where the ring and the menus stand; darker towards the corners.
            const float r = std::sqrt(u * u * 0.8f + v * v * 0.55f);
            const float lift = 1 + 0.18f * (1 - SmoothStep(0.0f, 0.9f, r));
            const float vignette = 1 - 0.42f * SmoothStep(0.55f, 1.35f, r);
            const float k = lift * vignette;
            // Dark gradients band in 8 bits; half a level of noise hides the steps.
            const float dither = Noise(x, y) / 255.0f;
            c = {Clamp01(c.r * k + dither), Clamp01(c.g * k + dither), Clamp01(c.b * k + dither), 1};
            image->SetPixel(x, y, c);
        }
    return Sprite::Whole(std::move(image), BACKGROUND_PIXELS_HIGH / BACKGROUND_HEIGHT, "background");
}

}  // namespace

std::shared_ptr<const Sprite> BackgroundSprite() {
    static const std::shared_ptr<const Sprite> sprite = MakeBackground();
    return sprite;
}

std::shared_ptr<const Sprite> IconSprite(Icon icon) {
    static std::array<std::shared_ptr<const Sprite>, 6> icons;
    auto& slot = icons[static_cast<std::size_t>(icon)];
    if (!slot) slot = MakeIcon(icon);
    return slot;
}

}  // namespace cr::scene
