#pragma once
// GPU copies of the engine's images, one per image, uploaded again when the image's pixels change.
// Copies of images nobody drew for a while are dropped (the image may be gone; ids are never reused).

#include <cstdint>
#include <unordered_map>

#include <SDL.h>

#include "platform/image.h"
#include "platform/sdl/sdl_handles.h"

namespace cr::sdl {

class ImageTextures {
public:
    explicit ImageTextures(SDL_Renderer* renderer);

    // The texture showing `image` as it is now; nullptr when SDL refuses it (logged once per image).
    SDL_Texture* Get(const Image& image);
    // Ends a frame: forgets textures unused for KEEP_FRAMES frames.
    void EndFrame();
    void Clear() { entries_.clear(); }

    std::size_t Size() const { return entries_.size(); }
    std::uint64_t Uploads() const { return uploads_; }

    static constexpr std::uint64_t KEEP_FRAMES = 600;

private:
    struct Entry {
        TexturePtr texture;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
        bool failed = false;
    };
    bool Upload(const Image& image, Entry& entry);

    SDL_Renderer* renderer_;
    // SDL's software renderer maps texture coordinates onto one texel fewer than a texture has when it
    // draws triangles, squeezing every textured triangle by a texel (a 2 x 2 picture shows one colour).
    // There, small images are uploaded with each pixel repeated, so a texel is a small part of them.
    int minSide_ = 1;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t uploads_ = 0;
};

}  // namespace cr::sdl
