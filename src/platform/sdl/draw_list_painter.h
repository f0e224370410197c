#pragma once
// Paints a DrawList with an SDL renderer, back to front: sprites and pictures as textured triangles,
// shapes and panels as soft-edged meshes, text from the text cache. Items wholly off screen are skipped.

#include <cstddef>
#include <vector>

#include <SDL.h>

#include "platform/draw_list.h"
#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/image_textures.h"
#include "platform/item_transform.h"
#include "platform/sdl/text_cache.h"

namespace cr::sdl {

// What the last Paint did (reset by each Paint).
struct PaintStats {
    std::size_t drawn = 0;
    std::size_t skipped = 0;    // wholly outside the view, or with nothing to show
    std::size_t drawCalls = 0;  // SDL_RenderGeometry calls
};

class DrawListPainter {
public:
    DrawListPainter(SDL_Renderer* renderer, ImageTextures& textures, TextCache& texts)
        : batch_(renderer), textures_(&textures), texts_(&texts) {}

    // Draws the items over whatever the frame holds (the caller clears it).
    void Paint(const DrawList& list);
    const PaintStats& Stats() const { return stats_; }

private:
    bool Sprite(const DrawItem& item);
    bool Shape(const DrawItem& item);
    bool Text(const DrawItem& item);
    bool Image(const DrawItem& item);
    // Textured polygon in item units: a fan about `centre` over `points` (closed unless `open`).
    void TexturedFan(const ItemTransform& xf, Vec2 centre, const std::vector<Vec2>& points, bool open,
                     const Rect& local, const Rect& uv, SDL_Color color);
    bool Visible(Vec2 min, Vec2 max) const;
    bool VisibleAround(Vec2 centre, float radius) const {
        return Visible(centre - Vec2{radius, radius}, centre + Vec2{radius, radius});
    }

    GeometryBatch batch_;
    ImageTextures* textures_;
    TextCache* texts_;
    ViewMapping view_;
    float width_ = 0, height_ = 0;  // logical pixels
    PaintStats stats_;
    std::vector<Vec2> outline_, cut_, screen_;  // reused between items
    ShapeMesh mesh_;                            // reused between shapes
};

}  // namespace cr::sdl
