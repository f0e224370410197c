#pragma once
// GPU copies of the engine's images, one per image, uploaded again when the image's pixels change.
// Copies of images nobody drew for a while are dropped (the image may be gone; ids are never reused).
// The batch is told where each picture has ink, so that below every device pixel its quads skip the
// clear parts.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <GLES2/gl2.h>

#include "platform/image.h"
#include "platform/web/gl_batch.h"

namespace cr::web {

class ImageTextures {
public:
    static constexpr std::uint64_t KEEP_FRAMES = 600;

    explicit ImageTextures(GlBatch* batch = nullptr) : batch_(batch) {}
    ~ImageTextures() { Clear(); }
    ImageTextures(const ImageTextures&) = delete;
    ImageTextures& operator=(const ImageTextures&) = delete;

    // The texture showing `image` as it is now (the context must be current).
    GLuint Get(const Image& image);
    // Ends a frame: forgets textures unused for KEEP_FRAMES frames.
    void EndFrame();
    void Clear();

    std::size_t Size() const { return entries_.size(); }
    std::uint64_t Uploads() const { return uploads_; }

private:
    struct Entry {
        GLuint texture = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
        bool inkFound = false;  // the batch knows where this version has ink
    };
    void Upload(const Image& image, Entry& entry);

    GlBatch* batch_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<std::uint8_t> staging_;  // premultiplied pixels on their way up; reused
    std::uint64_t frame_ = 0;
    std::uint64_t uploads_ = 0;
};

}  // namespace cr::web
