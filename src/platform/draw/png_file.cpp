/*
 * Saves a frame as a PNG, refusing empty sizes before the writer sees them.
 */
#include "platform/draw/png_file.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace cr {

bool WritePng(const std::string& path, const FramePixels& frame, std::string& error) {
    // Cleared first, so an earlier call's error is not reported as this one's reason.
    errno = 0;
    if (frame.width <= 0 || frame.height <= 0 ||
        !stbi_write_png(path.c_str(), frame.width, frame.height, 4, frame.rgba.data(), frame.width * 4)) {
        error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace cr
