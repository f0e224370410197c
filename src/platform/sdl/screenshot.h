#pragma once
// Reading back the frame just drawn, and saving it as a PNG.

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

namespace cr::sdl {

// RGBA pixels, top row first (as images on disk are).
struct FramePixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// The game's area of the frame (the letterboxed viewport, at window resolution), opaque. Must run
// before the frame is presented: after that the back buffer's content is undefined.
bool ReadFrame(SDL_Renderer* renderer, FramePixels& out, std::string& error);
bool WritePng(const std::string& path, const FramePixels& frame, std::string& error);

}  // namespace cr::sdl
