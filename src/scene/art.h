#pragma once
// Small tools for pictures made in code: shapes as signed distances, painted with a soft edge into the
// engine's RGBA images. The game makes its pictures at start-up (or, for screens not shown then, when
// first drawn), so these are inline and the loops below are templates that compile each picture's
// shading into them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/image.h"
#include "platform/math.h"

namespace cr::scene::art {

// Distance from p to a capsule (a segment a-b thickened by r); negative inside.
inline float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float len2 = ba.x * ba.x + ba.y * ba.y;
    const float h = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 d = pa - ba * h;
    return std::sqrt(d.x * d.x + d.y * d.y) - r;
}

inline float Circle(Vec2 p, Vec2 c, float r) {
    const Vec2 d = p - c;
    return std::sqrt(d.x * d.x + d.y * d.y) - r;
}

inline float RoundedBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    const float qx = std::fabs(p.x - c.x) - half.x + r, qy = std::fabs(p.y - c.y) - half.y + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Coverage of a shape with a soft edge `soft` units wide: 1 inside, 0 outside.
inline float Cover(float distance, float soft) { return std::clamp(0.5f - distance / soft, 0.0f, 1.0f); }

// Stores a colour at pixel (x, y), rounded to bytes exactly as Image::SetPixel rounds it.
inline void Put(Image& img, int x, int y, Color c) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::uint8_t* p = img.Pixel(x, y);
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

// Paints an image of w x h pixels: `shade` gets the pixel centre in units (origin at the image centre,
// y up, `pixelsPerUnit` pixels per unit) and returns the colour there.
template <class Shade>
void PaintInto(Image& img, float pixelsPerUnit, const Shade& shade) {
    const int w = img.Width(), h = img.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vec2 p{(x + 0.5f - w * 0.5f) / pixelsPerUnit, (y + 0.5f - h * 0.5f) / pixelsPerUnit};
            Put(img, x, y, shade(p));
        }
}

template <class Shade>
std::shared_ptr<Image> Paint(int w, int h, float pixelsPerUnit, const Shade& shade) {
    auto img = std::make_shared<Image>(w, h);
    PaintInto(*img, pixelsPerUnit, shade);
    return img;
}

// Paint for a square picture whose shade depends on the distance from its centre alone (it gets the
// same colour at (x, y), (-x, y), (x, -y) and (y, x)): pixel centres lie exactly mirrored about the middle,
// so one eighth is shaded and copied to the rest. The same picture as Paint, an eighth of the work.
template <class Shade>
std::shared_ptr<Image> PaintRound(int size, float pixelsPerUnit, const Shade& shade) {
    auto img = std::make_shared<Image>(size, size);
    const int last = size - 1;
    for (int y = size / 2; y < size; ++y)
        for (int x = y; x < size; ++x) {
            const float half = static_cast<float>(size) * 0.5f;
            const Vec2 p{(x + 0.5f - half) / pixelsPerUnit, (y + 0.5f - half) / pixelsPerUnit};
            const Color c = shade(p);
            for (const auto& [px, py] : {std::pair{x, y}, {last - x, y}, {x, last - y}, {last - x, last - y},
                                        {y, x}, {last - y, x}, {y, last - x}, {last - y, last - x}})
                Put(*img, px, py, c);
        }
    return img;
}

// The same picture as Paint, painted when it is first drawn (Image::Ready) instead of now: for screens
// that are not shown at start. `shade` is kept until then, so it must own what it reads.
template <class Shade>
std::shared_ptr<Image> PaintLater(int w, int h, float pixelsPerUnit, Shade shade) {
    return std::make_shared<Image>(
        w, h, [pixelsPerUnit, shade = std::move(shade)](Image& img) { PaintInto(img, pixelsPerUnit, shade); });
}

// Paints a shape: `distance` gives the signed distance (units, negative inside) at a pixel centre, as
// Paint's `shade` gets it, and `shade` the colour for that distance. Two promises make most pixels
// cheap: the distance changes no faster than the point moves (true distances, and their unions and
// cuts, keep that), and the shade is the same for every distance beyond `reach` on either side (the
// soft edge lies within it). A block of pixels whose middle is further from the edge than that, and
// than its own corners, then takes its middle's shade; blocks near the edge are split in four, down to
// single pixels. The same picture as Paint would make, with the distance worked out near the edge only.
template <class Distance, class Shade>
void PaintShapeInto(Image& out, float pixelsPerUnit, float reach, const Distance& distance, const Shade& shade) {
    constexpr int BLOCK = 16;
    const int w = out.Width(), h = out.Height();
    Image* const img = &out;
    auto at = [&](float x, float y) {
        return Vec2{(x + 0.5f - w * 0.5f) / pixelsPerUnit, (y + 0.5f - h * 0.5f) / pixelsPerUnit};
    };
    auto fill = [&](auto& self, int x0, int y0, int size) -> void {
        const int xEnd = std::min(x0 + size, w), yEnd = std::min(y0 + size, h);
        if (x0 >= xEnd || y0 >= yEnd) return;
        if (size > 1 && xEnd - x0 == size && yEnd - y0 == size) {
            const float half = 0.5f * static_cast<float>(size - 1);
            const float middle = distance(at(static_cast<float>(x0) + half, static_cast<float>(y0) + half));
            // From the middle to the corner pixels' centres, and a pixel more for rounding.
            if (std::fabs(middle) > reach + (half * std::sqrt(2.0f) + 1.0f) / pixelsPerUnit) {
                const Color c = shade(middle);
                for (int y = y0; y < yEnd; ++y)
                    for (int x = x0; x < xEnd; ++x) Put(*img, x, y, c);
                return;
            }
        }
        if (size <= 2) {
            for (int y = y0; y < yEnd; ++y)
                for (int x = x0; x < xEnd; ++x)
                    Put(*img, x, y, shade(distance(at(static_cast<float>(x), static_cast<float>(y)))));
            return;
        }
        const int q = size / 2;
        self(self, x0, y0, q);
        self(self, x0 + q, y0, q);
        self(self, x0, y0 + q, q);
        self(self, x0 + q, y0 + q, q);
    };
    for (int y = 0; y < h; y += BLOCK)
        for (int x = 0; x < w; x += BLOCK) fill(fill, x, y, BLOCK);
}

template <class Distance, class Shade>
std::shared_ptr<Image> PaintShape(int w, int h, float pixelsPerUnit, float reach, const Distance& distance,
                                  const Shade& shade) {
    auto img = std::make_shared<Image>(w, h);
    PaintShapeInto(*img, pixelsPerUnit, reach, distance, shade);
    return img;
}

// PaintShape's picture, painted when first drawn (as PaintLater).
template <class Distance, class Shade>
std::shared_ptr<Image> PaintShapeLater(int w, int h, float pixelsPerUnit, float reach, Distance distance, Shade shade) {
    return std::make_shared<Image>(w, h, [=](Image& img) { PaintShapeInto(img, pixelsPerUnit, reach, distance, shade); });
}

}  // namespace cr::scene::art
