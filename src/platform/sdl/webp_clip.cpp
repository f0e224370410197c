#include "platform/sdl/webp_clip.h"

#include <cstdio>
#include <memory>

#include <webp/encode.h>
#include <webp/mux.h>

namespace cr::sdl {

WebpClip::~WebpClip() {
    if (encoder_) WebPAnimEncoderDelete(encoder_);
}

int WebpClip::TimestampMs(int frame) const { return static_cast<int>(static_cast<long long>(frame) * 1000 / fps_); }

bool WebpClip::Open(int width, int height, int fps, std::string& error) {
    if (width <= 0 || height <= 0 || fps < 1 || fps > 60) {
        error = "a clip needs a positive size and 1 to 60 frames a second";
        return false;
    }
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) {
        error = "libwebp refused its own animation options (version mismatch?)";
        return false;
    }
    options.anim_params.loop_count = 0;  // loop for ever, as a clip on a page should
    options.anim_params.bgcolor = 0xff000000;
    options.allow_mixed = 0;
    encoder_ = WebPAnimEncoderNew(width, height, &options);
    if (!encoder_) {
        error = "cannot start the WebP animation encoder";
        return false;
    }
    width_ = width;
    height_ = height;
    fps_ = fps;
    frames_ = 0;
    return true;
}

bool WebpClip::Add(const FramePixels& frame, std::string& error) {
    if (!encoder_) {
        error = "the clip is not open";
        return false;
    }
    if (frame.width != width_ || frame.height != height_) {
        error = "a frame of " + std::to_string(frame.width) + "x" + std::to_string(frame.height) + " in a clip of " +
                std::to_string(width_) + "x" + std::to_string(height_);
        return false;
    }
    WebPConfig config;
    if (!WebPConfigInit(&config)) {
        error = "libwebp refused its own settings (version mismatch?)";
        return false;
    }
    // Lossy keeps a few seconds at 540x960 to a few hundred kilobytes; flat arcs and text survive quality 80.
    // One thread so the bytes never depend on the machine.
    config.quality = 80;
    config.method = 4;
    config.thread_level = 0;
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) {
        error = "libwebp refused a picture";
        return false;
    }
    picture.width = width_;
    picture.height = height_;
    picture.use_argb = 1;
    const bool imported = WebPPictureImportRGBA(&picture, frame.rgba.data(), width_ * 4) != 0;
    const bool added = imported && WebPAnimEncoderAdd(encoder_, &picture, TimestampMs(frames_), &config) != 0;
    if (!added) error = std::string("cannot add a frame to the clip: ") + WebPAnimEncoderGetError(encoder_);
    WebPPictureFree(&picture);
    if (added) ++frames_;
    return added;
}

bool WebpClip::Finish(const std::string& path, std::string& error) {
    if (!encoder_) {
        error = "the clip is not open";
        return false;
    }
    std::unique_ptr<WebPAnimEncoder, void (*)(WebPAnimEncoder*)> encoder(encoder_, WebPAnimEncoderDelete);
    encoder_ = nullptr;
    if (frames_ == 0) {
        error = "the clip has no frames";
        return false;
    }
    // The last frame's duration comes from the end timestamp.
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, TimestampMs(frames_), nullptr)) {
        error = std::string("cannot end the clip: ") + WebPAnimEncoderGetError(encoder.get());
        return false;
    }
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder.get(), &data)) {
        error = std::string("cannot assemble the clip: ") + WebPAnimEncoderGetError(encoder.get());
        return false;
    }
    std::unique_ptr<WebPData, void (*)(WebPData*)> owned(&data, WebPDataClear);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    const bool written = std::fwrite(data.bytes, 1, data.size, f) == data.size;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace cr::sdl
