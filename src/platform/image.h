#pragma once
// Pictures the game draws: RGBA images that stay in memory (the ring's hit test reads their pixels),
// and sprites that show a rectangle of one image with a pivot and a size in world units.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace cr {

// 8-bit RGBA pixels, straight (not premultiplied) alpha. Row 0 is the BOTTOM row, so pixel (x, y)
// uses the same origin as texture coordinates and the hit test.
class Image {
public:
    Image(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint64_t Id() const { return id_; }  // identifies the pixels for texture caches in the backends
    // Call after changing pixels so backends upload them again.
    void Touch();
    std::uint64_t Version() const { return version_; }

    std::uint8_t* Pixel(int x, int y) { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    const std::uint8_t* Pixel(int x, int y) const { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    float AlphaAt(int x, int y) const { return Pixel(x, y)[3] / 255.0f; }
    void SetPixel(int x, int y, Color c);
    const std::vector<std::uint8_t>& Data() const { return pixels_; }

private:
    int width_, height_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    std::vector<std::uint8_t> pixels_;
};

struct Sprite {
    std::shared_ptr<const Image> texture;
    Rect rect;                   // texture pixels, bottom-left origin
    float pixelsPerUnit = 100;   // image pixels in one world unit at scale 1
    Vec2 pivot;                  // image pixels from the rectangle's bottom-left corner; the object's position is this point
    std::string name;

    // Half the sprite's size in world units at scale 1.
    Vec2 Extents() const { return {rect.w / pixelsPerUnit * 0.5f, rect.h / pixelsPerUnit * 0.5f}; }
    // The pivot in world units at scale 1.
    Vec2 PivotUnits() const { return {pivot.x / pixelsPerUnit, pivot.y / pixelsPerUnit}; }

    // A sprite showing the whole image with its pivot at the centre.
    static std::shared_ptr<Sprite> Whole(std::shared_ptr<const Image> image, float pixelsPerUnit, std::string name = {});
};

}  // namespace cr
