#pragma once
// An animated WebP made from frames read back from the window, for short clips of the game moving.

#include <string>

#include "platform/draw/png_file.h"

struct WebPAnimEncoder;

namespace cr::sdl {

// The libraries a clip opens when it is first made (the game does not link them).
inline constexpr const char* LIBWEBP = "libwebp.so.7";
inline constexpr const char* LIBWEBPMUX = "libwebpmux.so.3";

class WebpClip {
public:
    WebpClip() = default;
    WebpClip(const WebpClip&) = delete;
    WebpClip& operator=(const WebpClip&) = delete;
    ~WebpClip();

    // Every frame must be width x height; fps sets each frame's duration. Loads libwebp the first time.
    bool Open(int width, int height, int fps, std::string& error);
    bool Add(const FramePixels& frame, std::string& error);
    // Encodes the frames added so far and writes the file; the clip is closed after.
    bool Finish(const std::string& path, std::string& error);
    int Frames() const { return frames_; }

private:
    WebPAnimEncoder* encoder_ = nullptr;
    int width_ = 0, height_ = 0, fps_ = 30, frames_ = 0;
    int TimestampMs(int frame) const;
};

}  // namespace cr::sdl
