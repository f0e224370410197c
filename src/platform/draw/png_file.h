#pragma once
// A frame read back from a backend, and saving it as a PNG. Every backend that can read its frame
// (the window's renderer, the browser's canvas) fills FramePixels its own way and writes it here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cr {

// RGBA pixels, top row first (as images on disk are).
struct FramePixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// On failure fills `error` with the path and, where the system gave one, the reason.
bool WritePng(const std::string& path, const FramePixels& frame, std::string& error);

}  // namespace cr
