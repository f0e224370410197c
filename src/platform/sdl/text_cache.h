#pragma once
// Strings rasterised once and kept as textures, white so any tint can colour them at draw time.
// A string nobody drew for a while is dropped, so a score that changes every second stays a few entries.

#include <cstdint>
#include <string>
#include <unordered_map>

#include <SDL.h>

#include "platform/sdl/font_set.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/ui.h"

namespace cr::sdl {

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels; the height is whole lines
};

class TextCache {
public:
    static constexpr std::uint64_t kKeepFrames = 120;

    TextCache(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), fonts_(&fonts) {}

    // `text` at `pixelSize` (a line height in pixels), rendered on first use; nullptr when it cannot be.
    // Alignment matters only between the lines of a text with line breaks.
    const TextTexture* Get(const std::string& text, int pixelSize, bool bold, TextAlign align);
    // Ends a frame: forgets strings unused for kKeepFrames frames.
    void EndFrame();
    void Clear() { entries_.clear(); }

    std::size_t Size() const { return entries_.size(); }
    std::uint64_t Renders() const { return renders_; }

private:
    struct Entry {
        TexturePtr texture;
        TextTexture view;
        std::uint64_t lastUsed = 0;
    };
    bool Render(const std::string& text, int pixelSize, bool bold, TextAlign align, Entry& entry);

    SDL_Renderer* renderer_;
    FontSet* fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;  // reused: building a key must not allocate every frame
    std::uint64_t frame_ = 0;
    std::uint64_t renders_ = 0;
};

}  // namespace cr::sdl
