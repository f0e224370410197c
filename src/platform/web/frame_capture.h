#pragma once
// Reading back the frame just drawn on the canvas, and saving it as a PNG (in the page's in-memory file
// system). The canvas does not keep its drawing once the browser has shown it, so a capture must follow
// the Draw of the same animation frame.

#include <cstdint>
#include <string>
#include <vector>

namespace cr::web {

// RGBA pixels, top row first (as images on disk are).
struct FramePixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// The canvas's drawing buffer as it is now, opaque.
bool ReadFrame(int width, int height, FramePixels& out, std::string& error);
bool WritePng(const std::string& path, const FramePixels& frame, std::string& error);

}  // namespace cr::web
