#include "scene/info_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "scene/art.h"
#include "scene/ui_art.h"

namespace cr::scene {
namespace {

constexpr int PIXELS = 200;  // per unit: sharp at the 1080-pixel-wide screens' 190 pixels a unit
constexpr float SOFT = 1.5f / PIXELS;

// `top` laid over `under` with `cover` of its area (premultiplied arithmetic in straight colours).
Color Over(Color under, Color top, float cover) {
    const float a = top.a * cover;
    const float outA = a + under.a * (1 - a);
    if (outA <= 0) return {0, 0, 0, 0};
    const auto mix = [&](float t, float u) { return (t * a + u * under.a * (1 - a)) / outA; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), outA};
}

// Degrees, counter-clockwise from +x, in 0..360.
float AngleOf(Vec2 p) {
    const float a = std::atan2(p.y, p.x) * 180.0f / std::numbers::pi_v<float>;
    return a < 0 ? a + 360 : a;
}

// Distance to the part of an annulus between two angles (from < to, degrees), negative inside.
float ArcBand(Vec2 p, Vec2 centre, float inner, float outer, float from, float to) {
    const Vec2 d = p - centre;
    const float r = std::sqrt(d.x * d.x + d.y * d.y);
    const float radial = std::max(inner - r, r - outer);
    const float a = AngleOf(d);
    const float mid = (from + to) * 0.5f, half = (to - from) * 0.5f;
    float off = std::fabs(a - mid);
    off = std::min(off, 360 - off);
    const float angular = (off - half) * std::numbers::pi_v<float> / 180.0f * r;
    return std::max(radial, angular);
}

Vec2 OnCircle(Vec2 centre, float radius, float degrees) {
    const float t = degrees * std::numbers::pi_v<float> / 180.0f;
    return {centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)};
}

// A filled triangle's signed distance, close enough for a soft edge at this size.
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const auto edge = [&p](Vec2 u, Vec2 v) {
        const Vec2 e = v - u, n{e.y, -e.x};
        const float len = std::sqrt(n.x * n.x + n.y * n.y);
        return ((p.x - u.x) * n.x + (p.y - u.y) * n.y) / len;
    };
    // Wound counter-clockwise, inside is where every edge is negative.
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

// A turning arrow along the circle of `radius` from `from` to `to` degrees, its head at `to`.
float TurnArrow(Vec2 p, float radius, float from, float to) {
    const float shaft = ArcBand(p, {0, 0}, radius - 0.022f, radius + 0.022f, from, to - 6);
    const Vec2 tip = OnCircle({0, 0}, radius, to + 8);
    const Vec2 left = OnCircle({0, 0}, radius + 0.07f, to - 6), right = OnCircle({0, 0}, radius - 0.07f, to - 6);
    return std::min(shaft, Triangle(p, right, tip, left));
}

// Painted when the info screen is first drawn: most starts never open it.
std::shared_ptr<const Sprite> Make(const char* name, auto shade) {
    return Sprite::Whole(art::PaintLater(PIXELS, PIXELS, PIXELS, std::move(shade)), PIXELS, name);
}

// A ball as the play field shows one: the colour, a little lighter at the top-left.
Color BallShade(Vec2 p, Vec2 centre, float radius, Color c) {
    const Vec2 d = p - centre;
    const float light = std::clamp(0.35f - (d.x - d.y) / (radius * 4), 0.0f, 0.35f);
    return Lighter(c, light);
}

}  // namespace

std::shared_ptr<const Sprite> TurnPicture(const TitleColors& colors) {
    return Make("how to turn", [colors](Vec2 p) {
        Color out{0, 0, 0, 0};
        for (std::size_t k = 0; k < colors.size(); ++k) {
            const float start = 45.0f + 90.0f * static_cast<float>(k);
            out = Over(out, colors[k], art::Cover(ArcBand(p, {0, 0}, 0.2f, 0.3f, start + 4, start + 86), SOFT));
        }
        // Two arrows around it, both the same way: the ring turns as a wheel does.
        const float arrows = std::min(TurnArrow(p, 0.41f, 25, 135), TurnArrow(p, 0.41f, 205, 315));
        return Over(out, UI_TEXT, art::Cover(arrows, SOFT));
    });
}

std::shared_ptr<const Sprite> MatchPicture(const TitleColors& colors) {
    return Make("how to match", [colors](Vec2 p) {
        // The top of a ring below: the ball's own colour under it, another colour left, a dead zone right.
        const Vec2 ring{0, -0.8f};
        const float inner = 0.45f, outer = 0.6f;
        Color out{0, 0, 0, 0};
        out = Over(out, colors[2], art::Cover(ArcBand(p, ring, inner, outer, 118, 152), SOFT));
        out = Over(out, colors[0], art::Cover(ArcBand(p, ring, inner, outer, 73, 107), SOFT));
        out = Over(out, Color{0.22f, 0.23f, 0.28f, 1}, art::Cover(ArcBand(p, ring, inner, outer, 28, 62), SOFT));
        // The ball coming down onto its colour, with its faint trail.
        const Vec2 ball{0, 0.06f};
        const float radius = 0.12f;
        if (p.y > ball.y) {
            const float fade = std::clamp(1 - (p.y - ball.y) / 0.42f, 0.0f, 1.0f);
            const float trail = art::Capsule(p, ball, {0, 0.44f}, radius * (0.35f + 0.6f * fade));
            out = Over(out, Color{colors[0].r, colors[0].g, colors[0].b, 0.35f * fade}, art::Cover(trail, SOFT * 2));
        }
        return Over(out, BallShade(p, ball, radius, colors[0]), art::Cover(art::Circle(p, ball, radius), SOFT));
    });
}

std::shared_ptr<const Sprite> HealPicture(const TitleColors& colors) {
    return Make("how to heal", [colors](Vec2 p) {
        const Vec2 ball{-0.04f, -0.02f};
        const float radius = 0.26f;
        Color out{0, 0, 0, 0};
        // A soft green glow: the ring mends where this ball lands.
        const float glow = std::exp(-std::pow(std::max(0.0f, art::Circle(p, ball, radius)) / 0.09f, 2.0f));
        out = Over(out, Color{0.55f, 1.0f, 0.65f, 0.35f}, glow);
        out = Over(out, BallShade(p, ball, radius, colors[1]), art::Cover(art::Circle(p, ball, radius), SOFT));
        const float arm = radius * 0.58f, thick = radius * 0.17f;
        const float cross = std::min(art::Capsule(p, {ball.x - arm, ball.y}, {ball.x + arm, ball.y}, thick),
                                     art::Capsule(p, {ball.x, ball.y - arm}, {ball.x, ball.y + arm}, thick));
        out = Over(out, Color{1, 1, 1, 1}, art::Cover(cross, SOFT));
        // Small sparkles of the same cross around it.
        for (const Vec2 at : {Vec2{0.33f, 0.3f}, Vec2{0.36f, -0.22f}, Vec2{-0.36f, 0.3f}}) {
            const float s = 0.05f;
            const float spark = std::min(art::Capsule(p, {at.x - s, at.y}, {at.x + s, at.y}, 0.014f),
                                         art::Capsule(p, {at.x, at.y - s}, {at.x, at.y + s}, 0.014f));
            out = Over(out, Color{0.8f, 1.0f, 0.85f, 0.9f}, art::Cover(spark, SOFT));
        }
        return out;
    });
}

}  // namespace cr::scene
