/*
 * Keeps one texture per image id and hands it out for drawing. Get uploads when there is no
 * texture yet or the image's version has moved on, and stamps the entry with the current frame.
 * EndFrame advances that frame count, which is the only measure of age, so it has to run once per
 * frame for unused entries to go.
 */
#include "platform/sdl/image_textures.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/log.h"

namespace cr::sdl {

ImageTextures::ImageTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) minSide_ = 64;
}

SDL_Texture* ImageTextures::Get(const Image& image) {
    Entry& e = entries_[image.Id()];
    e.lastUsed = frame_;
    // A failed entry is still stamped as used above, so an image drawn every frame is neither
    // tried nor logged again; it gets another attempt only once its entry has been dropped.
    if (e.failed) return nullptr;
    if (!e.texture || e.version != image.Version()) {
        if (!Upload(image, e)) {
            e.failed = true;
            return nullptr;
        }
        e.version = image.Version();
    }
    return e.texture.get();
}

bool ImageTextures::Upload(const Image& image, Entry& e) {
    const int w = image.Width(), h = image.Height();
    constexpr int MAX_SIDE = 2048;
    // Rounds up so the shorter side reaches minSide_, while the longer stays within MAX_SIDE: at
    // 64, a 2 x 2 image repeats 32 times and a 100 x 10 one 7 times (700 x 70). With minSide_ 1
    // the result is 1.
    const int repeat =
        std::max(1, std::min((minSide_ + std::min(w, h) - 1) / std::min(w, h), MAX_SIDE / std::max(w, h)));
    const int tw = w * repeat, th = h * repeat;
    if (!e.texture) {
        e.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tw, th));
        if (!e.texture) {
            log::Line("cannot make a texture of " + std::to_string(w) + "x" + std::to_string(h) + ": " +
                      SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
    }
    // The engine keeps the bottom row first, SDL the top row.
    const std::size_t row = static_cast<std::size_t>(tw) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(th));
    for (int y = 0; y < th; ++y) {
        std::uint8_t* dst = &flipped[static_cast<std::size_t>(th - 1 - y) * row];
        if (repeat == 1) {
            std::memcpy(dst, image.Pixel(0, y), row);
            continue;
        }
        for (int x = 0; x < tw; ++x)
            std::memcpy(dst + static_cast<std::size_t>(x) * 4, image.Pixel(x / repeat, y / repeat), 4);
    }
    SDL_UpdateTexture(e.texture.get(), nullptr, flipped.data(), static_cast<int>(row));
    ++uploads_;
    return true;
}

void ImageTextures::EndFrame() {
    ++frame_;
    // Sweeping only every 60th frame means an entry goes 601 to 660 frames after its last use.
    if (frame_ % 60 != 0) return;
    std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > KEEP_FRAMES; });
}

}  // namespace cr::sdl
