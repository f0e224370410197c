#pragma once
// The triangle painter over SDL_Renderer: textured and plain triangles through SDL_RenderGeometry,
// text from SDL_ttf's cache. GPU renderers draw with it (and SDL's own rasteriser, in the tests).

#include <SDL.h>

#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/image_textures.h"
#include "platform/sdl/text_cache.h"
#include "platform/draw/triangle_painter.h"

namespace cr::sdl {

struct PainterApi {
    using Batch = GeometryBatch;
    using Textures = ImageTextures;
    using Texts = TextCache;
    using Texture = SDL_Texture*;
    using Colour = SDL_Color;
    static Colour ToColour(Color c) { return ToSdl(c); }
    static constexpr bool ROWS_DOWN = true;  // SDL's v runs down the image
};

using DrawListPainter = TrianglePainter<PainterApi>;

}  // namespace cr::sdl
