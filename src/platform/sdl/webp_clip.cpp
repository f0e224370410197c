#include "platform/sdl/webp_clip.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include <webp/encode.h>
#include <webp/mux.h>

namespace cr::sdl {
namespace {

// libwebp and its animation encoder are opened the first time a clip is made, not when the game starts:
// only --video runs use them, and loading two more libraries costs every start a fraction of a
// millisecond. The headers' inline helpers call the versioned *Internal functions; those are looked up
// and called the same way, with the versions these headers were written for.
#define CR_WEBP_FUNCTIONS(X) \
    X(WebPConfigInitInternal) X(WebPPictureInitInternal) X(WebPPictureImportRGBA) X(WebPPictureFree) X(WebPFree)
#define CR_WEBPMUX_FUNCTIONS(X)                                                                               \
    X(WebPAnimEncoderOptionsInitInternal) X(WebPAnimEncoderNewInternal) X(WebPAnimEncoderAdd)                 \
    X(WebPAnimEncoderAssemble) X(WebPAnimEncoderGetError) X(WebPAnimEncoderDelete)

struct Api {
#define CR_POINTER(name) decltype(&::name) name = nullptr;
    CR_WEBP_FUNCTIONS(CR_POINTER)
    CR_WEBPMUX_FUNCTIONS(CR_POINTER)
#undef CR_POINTER
    std::string missing;  // why a library or one of its functions could not be had; empty when all are there
};

void* OpenLibrary(const char* file, std::string& missing) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle && missing.empty()) {
        const char* why = dlerror();
        missing = std::string("cannot load ") + file + ": " + (why ? why : "no reason given");
    }
    return handle;
}

// Kept open to the end of the process: an encoder may outlive any one clip's scope.
const Api& Loaded() {
    static const Api api = [] {
        Api a;
        void* webp = OpenLibrary(LIBWEBP, a.missing);
        void* mux = webp ? OpenLibrary(LIBWEBPMUX, a.missing) : nullptr;
        if (!mux) return a;
#define CR_LOOKUP_IN(handle, file, name)                                                       \
    a.name = reinterpret_cast<decltype(a.name)>(dlsym(handle, #name));                         \
    if (!a.name && a.missing.empty()) a.missing = std::string(file) + " has no " #name;
#define CR_LOOKUP_WEBP(name) CR_LOOKUP_IN(webp, LIBWEBP, name)
#define CR_LOOKUP_MUX(name) CR_LOOKUP_IN(mux, LIBWEBPMUX, name)
        CR_WEBP_FUNCTIONS(CR_LOOKUP_WEBP)
        CR_WEBPMUX_FUNCTIONS(CR_LOOKUP_MUX)
#undef CR_LOOKUP_MUX
#undef CR_LOOKUP_WEBP
#undef CR_LOOKUP_IN
        return a;
    }();
    return api;
}

}  // namespace

WebpClip::~WebpClip() {
    if (encoder_) Loaded().WebPAnimEncoderDelete(encoder_);
}

int WebpClip::TimestampMs(int frame) const { return static_cast<int>(static_cast<long long>(frame) * 1000 / fps_); }

bool WebpClip::Open(int width, int height, int fps, std::string& error) {
    if (width <= 0 || height <= 0 || fps < 1 || fps > 60) {
        error = "a clip needs a positive size and 1 to 60 frames a second";
        return false;
    }
    const Api& webp = Loaded();
    if (!webp.missing.empty()) {
        error = "cannot make a clip: " + webp.missing;
        return false;
    }
    WebPAnimEncoderOptions options;
    if (!webp.WebPAnimEncoderOptionsInitInternal(&options, WEBP_MUX_ABI_VERSION)) {
        error = "libwebp refused its own animation options (version mismatch?)";
        return false;
    }
    options.anim_params.loop_count = 0;  // loop for ever, as a clip on a page should
    options.anim_params.bgcolor = 0xff000000;
    options.allow_mixed = 0;
    encoder_ = webp.WebPAnimEncoderNewInternal(width, height, &options, WEBP_MUX_ABI_VERSION);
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
    // Open made the clip, so the libraries are there.
    const Api& webp = Loaded();
    WebPConfig config;
    if (!webp.WebPConfigInitInternal(&config, WEBP_PRESET_DEFAULT, 75.f, WEBP_ENCODER_ABI_VERSION)) {
        error = "libwebp refused its own settings (version mismatch?)";
        return false;
    }
    // Lossy keeps a few seconds at 540x960 to a few hundred kilobytes; flat arcs and text survive quality 80.
    // One thread so the bytes never depend on the machine.
    config.quality = 80;
    config.method = 4;
    config.thread_level = 0;
    WebPPicture picture;
    if (!webp.WebPPictureInitInternal(&picture, WEBP_ENCODER_ABI_VERSION)) {
        error = "libwebp refused a picture";
        return false;
    }
    picture.width = width_;
    picture.height = height_;
    picture.use_argb = 1;
    const bool imported = webp.WebPPictureImportRGBA(&picture, frame.rgba.data(), width_ * 4) != 0;
    const bool added = imported && webp.WebPAnimEncoderAdd(encoder_, &picture, TimestampMs(frames_), &config) != 0;
    if (!added) error = std::string("cannot add a frame to the clip: ") + webp.WebPAnimEncoderGetError(encoder_);
    webp.WebPPictureFree(&picture);
    if (added) ++frames_;
    return added;
}

bool WebpClip::Finish(const std::string& path, std::string& error) {
    if (!encoder_) {
        error = "the clip is not open";
        return false;
    }
    const Api& webp = Loaded();
    std::unique_ptr<WebPAnimEncoder, void (*)(WebPAnimEncoder*)> encoder(encoder_, webp.WebPAnimEncoderDelete);
    encoder_ = nullptr;
    if (frames_ == 0) {
        error = "the clip has no frames";
        return false;
    }
    // The last frame's duration comes from the end timestamp.
    if (!webp.WebPAnimEncoderAdd(encoder.get(), nullptr, TimestampMs(frames_), nullptr)) {
        error = std::string("cannot end the clip: ") + webp.WebPAnimEncoderGetError(encoder.get());
        return false;
    }
    WebPData data;
    WebPDataInit(&data);
    if (!webp.WebPAnimEncoderAssemble(encoder.get(), &data)) {
        error = std::string("cannot assemble the clip: ") + webp.WebPAnimEncoderGetError(encoder.get());
        return false;
    }
    // WebPDataClear, through the loaded library.
    const auto clear = [](WebPData* d) { Loaded().WebPFree(const_cast<std::uint8_t*>(d->bytes)); };
    std::unique_ptr<WebPData, decltype(clear)> owned(&data, clear);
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
