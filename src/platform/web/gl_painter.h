#pragma once
// Paints a DrawList with WebGL, back to front: sprites and pictures as textured triangles, shapes and
// panels as soft-edged meshes, text from the text cache. Items wholly off the canvas are skipped. It
// follows the window backend's painter item for item, so the browser shows what the desktop shows.

#include <cstddef>
#include <vector>

#include "platform/draw_list.h"
#include "platform/web/canvas_text.h"
#include "platform/web/gl_batch.h"
#include "platform/web/gl_textures.h"
#include "platform/item_transform.h"

namespace cr::web {

// What the last Paint did (reset by each Paint).
struct PaintStats {
    std::size_t drawn = 0;
    std::size_t skipped = 0;    // wholly outside the view, or with nothing to show
    std::size_t drawCalls = 0;
};

class GlPainter {
public:
    GlPainter(GlBatch& batch, ImageTextures& textures, TextCache& texts)
        : batch_(&batch), textures_(&textures), texts_(&texts) {}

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
                     const Rect& local, const Rect& uv, Rgba color);
    bool Visible(Vec2 min, Vec2 max) const;
    bool VisibleAround(Vec2 centre, float radius) const {
        return Visible(centre - Vec2{radius, radius}, centre + Vec2{radius, radius});
    }

    GlBatch* batch_;
    ImageTextures* textures_;
    TextCache* texts_;
    ViewMapping view_;
    float width_ = 0, height_ = 0;  // canvas pixels
    PaintStats stats_;
    std::vector<Vec2> outline_, cut_, screen_;  // reused between items
    ShapeMesh mesh_;                            // reused between shapes
};

}  // namespace cr::web
