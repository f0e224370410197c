#pragma once
// The game's typeface at every pixel size it is asked for, regular and bold. DejaVu Sans by default
// (it has the "∞" the game shows); another font file serves both weights, its bold made by SDL_ttf.

#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

#include "platform/sdl/sdl_handles.h"

namespace cr::sdl {

class FontSet {
public:
    static constexpr const char* DEFAULT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DEFAULT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Checks that the font opens (TTF_Init must have run). `path` empty: DejaVu Sans. On failure fills
    // `error` with a sentence naming the file and the --font option.
    bool Open(const std::string& path, std::string& error);
    // The font at a pixel size; nullptr when it cannot be opened at that size.
    TTF_Font* Get(int pixelSize, bool bold);
    void Close() { fonts_.clear(); }

private:
    std::string regular_, bold_;
    bool syntheticBold_ = false;  // no bold file: SDL_ttf emboldens the regular one
    std::map<std::pair<int, bool>, FontPtr> fonts_;
};

}  // namespace cr::sdl
