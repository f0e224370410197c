#pragma once
// Pictures the game draws: RGBA images that stay in memory (the ring's hit test reads their pixels),
// and sprites that show a rectangle of one image with a pivot and a size in world units.

#include <cstdint>
#include <functional>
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
    // Pixels that `paint` fills only when first wanted (Ready): a picture of a screen not shown at start
    // then costs the start nothing. Until then the image has its size but no pixels.
    Image(int width, int height, std::function<void(Image&)> paint);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint64_t Id() const { return id_; }  // identifies the pixels for texture caches in the backends
    // Call after changing pixels so backends upload them again.
    void Touch();
    std::uint64_t Version() const { return version_; }

    // Paints a picture made with a painter, once; does nothing for any other. Whatever hands an image to a
    // painter calls it (the draw list does, for every item it lists) before Pixel is read.
    void Ready() const {
        if (paint_) PaintNow();
    }
    bool IsReady() const { return !paint_; }

    std::uint8_t* Pixel(int x, int y) { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    const std::uint8_t* Pixel(int x, int y) const { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    float AlphaAt(int x, int y) const { return Pixel(x, y)[3] / 255.0f; }
    void SetPixel(int x, int y, Color c);
    const std::vector<std::uint8_t>& Data() const {
        Ready();
        return pixels_;
    }

private:
    void PaintNow() const;

    int width_, height_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    // Mutable for Ready: painting late changes no pixel anyone could have seen.
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::function<void(Image&)> paint_;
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
