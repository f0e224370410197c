#include "platform/web/gl_textures.h"

namespace cr::web {

GLuint ImageTextures::Get(const Image& image) {
    Entry& e = entries_[image.Id()];
    e.lastUsed = frame_;
    if (!e.texture || e.version != image.Version()) {
        Upload(image, e);
        e.version = image.Version();
        e.inkFound = false;
    }
    // Found the first time it can be used (the batch uses it only below every device pixel), so the
    // start, at every pixel, does not pay for it.
    if (batch_ && !e.inkFound && batch_->Scaled()) {
        batch_->SetInk(e.texture, FindInk(image));
        e.inkFound = true;
    }
    return e.texture;
}

void ImageTextures::Upload(const Image& image, Entry& e) {
    if (!e.texture) {
        glGenTextures(1, &e.texture);
        glBindTexture(GL_TEXTURE_2D, e.texture);
        // WebGL 1 takes textures of any size only without mipmaps and with clamped edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, e.texture);
    }
    // Premultiplied, so that filtering between an opaque texel and a clear one does not pull in the clear
    // one's colour (a dark fringe round every picture). The engine's bottom row goes first, which is where
    // GL's t = 0 is, so texture coordinates are the engine's own.
    const std::vector<std::uint8_t>& src = image.Data();
    staging_.resize(src.size());
    bool opaque = true;
    for (std::size_t i = 0; i + 3 < src.size(); i += 4) {
        const unsigned a = src[i + 3];
        opaque &= a == 255;
        staging_[i] = static_cast<std::uint8_t>((src[i] * a + 127) / 255);
        staging_[i + 1] = static_cast<std::uint8_t>((src[i + 1] * a + 127) / 255);
        staging_[i + 2] = static_cast<std::uint8_t>((src[i + 2] * a + 127) / 255);
        staging_[i + 3] = static_cast<std::uint8_t>(a);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.Width(), image.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 staging_.data());
    if (batch_) batch_->SetOpaque(e.texture, opaque);
    ++uploads_;
}

void ImageTextures::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > KEEP_FRAMES) {
            if (batch_) batch_->Forget(it->second.texture);
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void ImageTextures::Clear() {
    for (auto& [id, e] : entries_) {
        if (!e.texture) continue;
        if (batch_) batch_->Forget(e.texture);
        glDeleteTextures(1, &e.texture);
    }
    entries_.clear();
}

}  // namespace cr::web
