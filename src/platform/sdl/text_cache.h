#pragma once
// Strings rasterised once and kept, white so any tint can colour them at draw time: as pixels for
// the CPU painter and, when asked for, as textures for the GPU. A string nobody drew for a while is
// dropped, so a score that changes every second stays a few entries.

#include <cstdint>
#include <string>
#include <unordered_map>

#include <SDL.h>

#include "platform/sdl/font_set.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/draw/soft_painter.h"
#include "platform/ui.h"

namespace cr::sdl {

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels; the height is whole lines
};

class TextCache final : public soft::TextRaster {
public:
    static constexpr std::uint64_t KEEP_FRAMES = 120;

    // `renderer` makes the textures; without one only pixels are served.
    TextCache(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), fonts_(&fonts) {}

    // `text` at `pixelSize` (a line height in pixels), rendered on first use; nullptr when it cannot be.
    // Alignment matters only between the lines of a text with line breaks.
    const TextTexture* Get(const std::string& text, int pixelSize, bool bold, TextAlign align);
    const soft::TextPixels* Pixels(const std::string& text, int pixelSize, bool bold, TextAlign align) override;
    // Ends a frame: forgets strings unused for KEEP_FRAMES frames.
    void EndFrame();
    void Clear() { entries_.clear(); }

    std::size_t Size() const { return entries_.size(); }
    std::uint64_t Renders() const { return renders_; }

private:
    struct Entry {
        SurfacePtr surface;  // ARGB8888
        soft::TextPixels pixels;
        TexturePtr texture;
        TextTexture view;
        std::uint64_t lastUsed = 0;
    };
    Entry* Find(const std::string& text, int pixelSize, bool bold, TextAlign align);
    bool Render(const std::string& text, int pixelSize, bool bold, TextAlign align, Entry& entry);

    SDL_Renderer* renderer_;
    FontSet* fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;  // reused: building a key must not allocate every frame
    std::uint64_t frame_ = 0;
    std::uint64_t renders_ = 0;
};

}  // namespace cr::sdl
