/*
 * Builds RGBA pixel buffers, at once or on first use, and sprites that show them. An eager image
 * gets zeroed pixels in its constructor; a deferred one holds its painter until PaintNow allocates
 * the buffer and runs it. Both constructors draw a fresh id from one shared atomic counter.
 */
#include "platform/image.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <utility>

namespace cr {
namespace {
std::uint64_t NextImageId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
// Clamping first keeps the cast in range, and adding 0.5 rounds to nearest: 0.5 becomes 127.5 +
// 0.5, so 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Image::Image(int width, int height)
    : width_(width), height_(height), id_(NextImageId()),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {
    assert(width > 0 && height > 0 && "an image needs at least one pixel");
}

Image::Image(int width, int height, std::function<void(Image&)> paint)
    : width_(width), height_(height), id_(NextImageId()), paint_(std::move(paint)) {
    assert(width > 0 && height > 0 && "an image needs at least one pixel");
    assert(paint_ && "a deferred image needs its painter");
}

void Image::PaintNow() const {
    // Moved out first: the painter writes through Pixel, and Ready inside it must not paint again.
    std::function<void(Image&)> paint = std::move(paint_);
    // A moved-from std::function is left in an unspecified state; emptying it by hand is what
    // makes IsReady true while the painter runs.
    paint_ = nullptr;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    paint(const_cast<Image&>(*this));
}

void Image::Touch() { ++version_; }

void Image::SetPixel(int x, int y, Color c) {
    std::uint8_t* p = Pixel(x, y);
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<const Image> image, float pixelsPerUnit, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->rect = {0, 0, static_cast<float>(image->Width()), static_cast<float>(image->Height())};
    s->pivot = {s->rect.w * 0.5f, s->rect.h * 0.5f};
    s->pixelsPerUnit = pixelsPerUnit;
    s->texture = std::move(image);
    s->name = std::move(name);
    return s;
}

}  // namespace cr
