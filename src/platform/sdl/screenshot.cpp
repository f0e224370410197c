#include "platform/sdl/screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace cr::sdl {

bool ReadFrame(SDL_Renderer* renderer, FramePixels& out, std::string& error) {
    int outputW = 0, outputH = 0;
    if (SDL_GetRendererOutputSize(renderer, &outputW, &outputH) != 0 || outputW <= 0 || outputH <= 0) {
        error = std::string("cannot read the frame size: ") + SDL_GetError();
        return false;
    }
    // SDL reads the viewport, which a logical size letterboxes; its size in output pixels is the
    // logical viewport times the scale, rounded down as SDL does.
    SDL_Rect viewport;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderGetScale(renderer, &sx, &sy);
    const int w = std::min(outputW, static_cast<int>(std::floor(viewport.w * sx)));
    const int h = std::min(outputH, static_cast<int>(std::floor(viewport.h * sy)));
    if (w <= 0 || h <= 0) {
        error = "the frame is empty";
        return false;
    }
    // Room for the whole output, whatever SDL's rounding: a row is at most the output's width.
    const int pitch = outputW * 4;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(outputH));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, raw.data(), pitch) != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* dst = &out.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4];
        std::memcpy(dst, &raw[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch)],
                    static_cast<std::size_t>(w) * 4);
        // A window is opaque; what blending left in the alpha channel is not part of the picture.
        for (int x = 0; x < w; ++x) dst[x * 4 + 3] = 255;
    }
    return true;
}

}  // namespace cr::sdl
