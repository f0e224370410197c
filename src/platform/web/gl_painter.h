#pragma once
// The triangle painter over WebGL, with text from the canvas's cache; the same painter as the window
// backend's, so the browser shows what the desktop shows.

#include "platform/draw/triangle_painter.h"
#include "platform/web/canvas_text.h"
#include "platform/web/gl_batch.h"
#include "platform/web/gl_textures.h"

namespace cr::web {

struct PainterApi {
    using Batch = GlBatch;
    using Textures = ImageTextures;
    using Texts = TextCache;
    using Texture = GLuint;
    using Colour = Rgba;
    static Colour ToColour(Color c) { return ToRgba(c); }
    static constexpr bool ROWS_DOWN = false;  // images go up bottom row first, so GL's t runs up as rows do
};

using GlPainter = TrianglePainter<PainterApi>;

}  // namespace cr::web
