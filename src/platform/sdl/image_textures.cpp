#include "platform/sdl/image_textures.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/log.h"

namespace cr::sdl {

SDL_Texture* ImageTextures::Get(const Image& image) {
    Entry& e = entries_[image.Id()];
    e.lastUsed = frame_;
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
    if (!e.texture) {
        e.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h));
        if (!e.texture) {
            log::Line("cannot make a texture of " + std::to_string(w) + "x" + std::to_string(h) + ": " +
                      SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
    }
    // The engine keeps the bottom row first, SDL the top row.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(h));
    const std::uint8_t* src = image.Data().data();
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(h - 1 - y) * row], src + static_cast<std::size_t>(y) * row, row);
    SDL_UpdateTexture(e.texture.get(), nullptr, flipped.data(), static_cast<int>(row));
    ++uploads_;
    return true;
}

void ImageTextures::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace cr::sdl
