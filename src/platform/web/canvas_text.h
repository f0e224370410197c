#pragma once
// Strings rasterised once by the page's Canvas 2D and kept as textures, white so any tint can colour them
// at draw time. Text is rasterised at the size it shows in the canvas's drawing buffer: at the screen's
// device pixels it stays crisp on high-density screens, and when the page draws fewer pixels it is
// rasterised smaller rather than shrunk (shrinking thin strokes leaves them ragged). A string nobody
// drew for a while is dropped, so a score that changes every second stays a few entries.

#include <cstdint>
#include <string>
#include <unordered_map>

#include <GLES2/gl2.h>

#include "platform/ui.h"
#include "platform/web/gl_batch.h"

namespace cr::web {

struct TextTexture {
    GLuint texture = 0;
    float width = 0, height = 0;  // screen pixels; the height is whole lines (of the buffer's pixels)
};

class TextCache {
public:
    static constexpr std::uint64_t KEEP_FRAMES = 120;
    // The page loads DejaVu Sans under the first name (the desktop game's face, with the "∞" it shows);
    // the others stand in while it cannot.
    static constexpr const char* FONT_FAMILY = "\"Chroma Ring Sans\", \"DejaVu Sans\", sans-serif";

    explicit TextCache(GlBatch* batch = nullptr) : batch_(batch) {}
    ~TextCache() { Clear(); }
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Buffer pixels per screen pixel across and up (1 while the page draws every device pixel).
    void SetScale(float x, float y);
    // `text` at `pixelSize` (the font's em size in screen pixels), rendered on first use; nullptr when it
    // cannot be. Alignment matters only between the lines of a text with line breaks.
    const TextTexture* Get(const std::string& text, int pixelSize, bool bold, TextAlign align);
    // Ends a frame: forgets strings unused for KEEP_FRAMES frames.
    void EndFrame();
    void Clear();

    std::size_t Size() const { return entries_.size(); }
    std::uint64_t Renders() const { return renders_; }

private:
    struct Entry {
        TextTexture view;
        std::uint64_t lastUsed = 0;
        bool failed = false;
    };
    bool Render(const std::string& text, int pixelSize, bool bold, TextAlign align, Entry& entry);
    void Drop(Entry& entry);

    GlBatch* batch_;
    float scaleX_ = 1, scaleY_ = 1;
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;  // reused: building a key must not allocate every frame
    std::uint64_t frame_ = 0;
    std::uint64_t renders_ = 0;
};

}  // namespace cr::web
