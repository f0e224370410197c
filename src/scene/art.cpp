/*
 * Signed distances to simple shapes, a ramp from distance to edge coverage, and a loop that shades
 * an image pixel by pixel.
 */
#include "scene/art.h"

#include <algorithm>
#include <cmath>

namespace cr::scene::art {

float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float len2 = ba.x * ba.x + ba.y * ba.y;
    // The nearest point is held between the ends; if a and b coincide, the shape is a circle
    // around a.
    const float h = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 d = pa - ba * h;
    return std::sqrt(d.x * d.x + d.y * d.y) - r;
}

float Circle(Vec2 p, Vec2 c, float r) {
    const Vec2 d = p - c;
    return std::sqrt(d.x * d.x + d.y * d.y) - r;
}

float RoundedBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    // The inset by r, taken off again at the end, rounds corners without growing the box.
    const float qx = std::fabs(p.x - c.x) - half.x + r, qy = std::fabs(p.y - c.y) - half.y + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// With soft 2, distances -1, 0 and 1 give 1, 0.5 and 0.
float Cover(float distance, float soft) { return std::clamp(0.5f - distance / soft, 0.0f, 1.0f); }

std::shared_ptr<Image> Paint(int w, int h, float ppu, const std::function<Color(Vec2)>& shade) {
    auto img = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vec2 p{(x + 0.5f - w * 0.5f) / ppu, (y + 0.5f - h * 0.5f) / ppu};
            img->SetPixel(x, y, shade(p));
        }
    return img;
}

}  // namespace cr::scene::art
