#include "platform/web/canvas_text.h"

#include <algorithm>
#include <cmath>

#include <emscripten.h>

#include "platform/log.h"

namespace cr::web {
namespace {

// Draws the lines white on a clear 2D canvas of just their size and uploads it into `texture`
// (premultiplied, as every texture of the painter is). Writes the size to size[0], size[1]; returns 0
// when the page has no 2D canvas. The line height is the font's ascent plus descent, as SDL_ttf measures
// a line, so a text box is as high in the browser as on the desktop.
// clang-format off
EM_JS(int, cr_web_raster_text, (const char* utf8, int px, int bold, int align, const char* family,
                                unsigned texture, int* size), {
    var text = UTF8ToString(utf8);
    var canvas = Module.crTextCanvas;
    if (!canvas) canvas = Module.crTextCanvas = document.createElement("canvas");
    var g = canvas.getContext("2d");
    if (!g) return 0;
    var font = (bold ? "bold " : "") + px + "px " + UTF8ToString(family);
    g.font = font;
    var probe = g.measureText("Mg");
    var ascent = probe.fontBoundingBoxAscent !== undefined ? probe.fontBoundingBoxAscent : px * 0.93;
    var descent = probe.fontBoundingBoxDescent !== undefined ? probe.fontBoundingBoxDescent : px * 0.24;
    var lineHeight = Math.max(1, Math.ceil(ascent + descent));
    var lines = text.split("\n");
    var widths = [];
    var width = 1;
    for (var i = 0; i < lines.length; ++i) {
        widths.push(g.measureText(lines[i]).width);
        width = Math.max(width, Math.ceil(widths[i]));
    }
    var height = lineHeight * lines.length;
    // Resizing clears the canvas and its state, font included.
    canvas.width = width;
    canvas.height = height;
    g.font = font;
    g.fillStyle = "#ffffff";
    g.textBaseline = "alphabetic";
    for (var j = 0; j < lines.length; ++j) {
        var x = align == 0 ? 0 : align == 2 ? width - widths[j] : (width - widths[j]) / 2;
        g.fillText(lines[j], x, j * lineHeight + ascent);
    }
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
    GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, canvas);
    GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    HEAP32[size >> 2] = width;
    HEAP32[(size >> 2) + 1] = height;
    return 1;
});
// clang-format on

int AlignCode(TextAlign a) {
    switch (a) {
        case TextAlign::Left: return 0;
        case TextAlign::Right: return 2;
        case TextAlign::Center: break;
    }
    return 1;
}

}  // namespace

void TextCache::SetScale(float x, float y) {
    scaleX_ = x > 0 ? x : 1;
    scaleY_ = y > 0 ? y : 1;
}

const TextTexture* TextCache::Get(const std::string& text, int pixelSize, bool bold, TextAlign align) {
    if (text.find('\n') == std::string::npos) align = TextAlign::Left;
    // At every device pixel the size is the painter's own, so nothing changes there.
    if (scaleY_ != 1) pixelSize = std::max(1, static_cast<int>(std::lround(pixelSize * scaleY_)));
    key_.clear();
    key_ += std::to_string(pixelSize);
    key_ += bold ? 'b' : 'r';
    key_ += static_cast<char>('0' + AlignCode(align));
    key_ += '|';
    key_ += text;
    auto [it, fresh] = entries_.try_emplace(key_);
    Entry& e = it->second;
    e.lastUsed = frame_;
    // A failed string keeps its empty entry, so it is tried (and logged) once, not every frame.
    if (fresh) e.failed = !Render(text, pixelSize, bold, align, e);
    return e.failed ? nullptr : &e.view;
}

bool TextCache::Render(const std::string& text, int pixelSize, bool bold, TextAlign align, Entry& e) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    int size[2] = {0, 0};
    ++renders_;
    if (!cr_web_raster_text(text.c_str(), pixelSize, bold ? 1 : 0, AlignCode(align), FONT_FAMILY, texture, size)) {
        log::Line("cannot draw the text '" + text + "': the page has no 2D canvas");
        glDeleteTextures(1, &texture);
        return false;
    }
    e.view = {texture, static_cast<float>(size[0]) / scaleX_, static_cast<float>(size[1]) / scaleY_};
    if (batch_) batch_->SetCrisp(texture);
    return true;
}

void TextCache::Drop(Entry& e) {
    if (!e.view.texture) return;
    if (batch_) batch_->Forget(e.view.texture);
    glDeleteTextures(1, &e.view.texture);
    e.view.texture = 0;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > KEEP_FRAMES) {
            Drop(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::Clear() {
    for (auto& [key, e] : entries_) Drop(e);
    entries_.clear();
}

}  // namespace cr::web
