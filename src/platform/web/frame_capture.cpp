#include "platform/web/frame_capture.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <GLES2/gl2.h>

namespace cr::web {

bool ReadFrame(int width, int height, FramePixels& out, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the canvas is empty";
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) {
        error = "cannot read the canvas";
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.resize(raw.size());
    // GL reads the bottom row first.
    for (int y = 0; y < height; ++y) {
        std::uint8_t* dst = &out.rgba[static_cast<std::size_t>(y) * row];
        std::memcpy(dst, &raw[static_cast<std::size_t>(height - 1 - y) * row], row);
        // The canvas is opaque; what blending left in the alpha channel is not part of the picture.
        for (int x = 0; x < width; ++x) dst[x * 4 + 3] = 255;
    }
    return true;
}

}  // namespace cr::web
