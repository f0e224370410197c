#pragma once
// Paints a DrawList with triangles, back to front: sprites and pictures as textured triangles, shapes
// and panels as soft-edged meshes, text from the backend's text cache. Items wholly off screen are
// skipped. One painter for every backend that draws triangles (SDL's renderers, WebGL), so they show
// the same picture; `Api` names the backend's parts:
//   Batch     Use(Texture), Vertex(Vec2, Colour, Vec2 uv) -> index, Triangle, TexturedQuad, Shape,
//             Flush, Calls, ResetCalls
//   Textures  Get(const Image&) -> Texture (false-like when it cannot be made)
//   Texts     Get(text, pixelSize, bold, align) -> pointer to {texture, width, height}, or nullptr
//   Texture, Colour, ToColour(Color), ROWS_DOWN (true when texture v runs down the image).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/draw/draw_list.h"
#include "platform/image.h"
#include "platform/draw/item_transform.h"
#include "platform/draw/outline.h"
#include "platform/draw/paint_stats.h"
#include "platform/draw/shape_mesh.h"
#include "platform/draw/text_box.h"

namespace cr {

namespace painter_detail {

constexpr float CULL_MARGIN = 2.0f;  // pixels: soft rims and rounding reach a little past an item's shape

struct Bounds {
    Vec2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    void Add(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
};

inline Bounds BoundsOf(const ItemTransform& xf, const Rect& local) {
    Bounds b;
    b.Add(xf.Apply({local.x, local.y}));
    b.Add(xf.Apply({local.x + local.w, local.y}));
    b.Add(xf.Apply({local.x + local.w, local.y + local.h}));
    b.Add(xf.Apply({local.x, local.y + local.h}));
    return b;
}

// Texture coordinates of a sprite's rectangle. The engine's rows go up from the bottom; where the
// texture's v runs down the image (SDL), it is turned over.
inline Rect UvOf(const Sprite& s, bool rowsDown) {
    const float w = static_cast<float>(s.texture->Width()), h = static_cast<float>(s.texture->Height());
    if (rowsDown) return {s.rect.x / w, 1.0f - s.rect.y / h, s.rect.w / w, -s.rect.h / h};
    return {s.rect.x / w, s.rect.y / h, s.rect.w / w, s.rect.h / h};
}

}  // namespace painter_detail

template <class Api>
class TrianglePainter {
public:
    using Batch = typename Api::Batch;
    using Texture = typename Api::Texture;
    using Colour = typename Api::Colour;

    TrianglePainter(Batch& batch, typename Api::Textures& textures, typename Api::Texts& texts)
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
                     const Rect& local, const Rect& uv, Colour color);
    bool Visible(Vec2 min, Vec2 max) const;
    bool VisibleAround(Vec2 centre, float radius) const {
        return Visible(centre - Vec2{radius, radius}, centre + Vec2{radius, radius});
    }

    Batch* batch_;
    typename Api::Textures* textures_;
    typename Api::Texts* texts_;
    ViewMapping view_;
    float width_ = 0, height_ = 0;  // logical pixels
    PaintStats stats_;
    std::vector<Vec2> outline_, cut_, screen_;  // reused between items
    ShapeMesh mesh_;                            // reused between shapes
};

template <class Api>
void TrianglePainter<Api>::Paint(const DrawList& list) {
    stats_ = {};
    batch_->ResetCalls();
    if (list.pixelWidth <= 0 || list.pixelHeight <= 0 || list.orthographicSize <= 0) return;
    view_ = ViewMapping::Of(list);
    width_ = static_cast<float>(list.pixelWidth);
    height_ = static_cast<float>(list.pixelHeight);
    for (const DrawItem& item : list.items) {
        bool drawn = false;
        switch (item.kind) {
            case DrawKind::Sprite: drawn = Sprite(item); break;
            case DrawKind::Shape: drawn = Shape(item); break;
            case DrawKind::Text: drawn = Text(item); break;
            case DrawKind::Image: drawn = Image(item); break;
        }
        ++(drawn ? stats_.drawn : stats_.skipped);
    }
    batch_->Flush();
    stats_.drawCalls = batch_->Calls();
}

template <class Api>
bool TrianglePainter<Api>::Visible(Vec2 min, Vec2 max) const {
    constexpr float m = painter_detail::CULL_MARGIN;
    return max.x >= -m && max.y >= -m && min.x <= width_ + m && min.y <= height_ + m;
}

template <class Api>
bool TrianglePainter<Api>::Sprite(const DrawItem& item) {
    const cr::Sprite* s = item.sprite;
    if (!s || !s->texture || s->pixelsPerUnit <= 0) return false;
    const ItemTransform xf = view_.Item(item.position, item.rotation, item.scale.x, item.scale.y);
    const Vec2 pivot = s->PivotUnits();
    const Rect local{-pivot.x, -pivot.y, s->rect.w / s->pixelsPerUnit, s->rect.h / s->pixelsPerUnit};
    const auto b = painter_detail::BoundsOf(xf, local);
    if (!Visible(b.min, b.max)) return false;
    const Texture tex = textures_->Get(*s->texture);
    if (!tex) return false;
    const Rect uv = painter_detail::UvOf(*s, Api::ROWS_DOWN);
    batch_->Use(tex);
    const Vec2 corners[4] = {xf.Apply({local.x, local.y}), xf.Apply({local.x + local.w, local.y}),
                             xf.Apply({local.x + local.w, local.y + local.h}), xf.Apply({local.x, local.y + local.h})};
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    batch_->TexturedQuad(corners, uvs, Api::ToColour(item.color));
    return true;
}

template <class Api>
bool TrianglePainter<Api>::Shape(const DrawItem& item) {
    const Colour c = Api::ToColour(item.color);
    if (item.shape == ShapeKind::RoundedRect) {
        const ItemTransform xf = view_.Item(item.position, item.rotation, item.scale.x, item.scale.y);
        const auto b =
            painter_detail::BoundsOf(xf, {-item.width * 0.5f, -item.height * 0.5f, item.width, item.height});
        if (!Visible(b.min, b.max)) return false;
        RoundedRectOutline(item.width, item.height, item.cornerRadius, xf.PixelsPerUnit(), outline_);
        screen_.clear();
        for (Vec2 p : outline_) screen_.push_back(xf.Apply(p));
        batch_->Use(Texture{});
        SoftConvexMesh(screen_, mesh_);
        batch_->Shape(mesh_, c);
        return true;
    }
    // Radii are lengths: a mirrored ring is the same ring.
    const ItemTransform xf =
        view_.Item(item.position, item.rotation, std::fabs(item.scale.x), std::fabs(item.scale.y));
    const float outer = item.outerRadius;
    const float inner = item.shape == ShapeKind::Disc ? 0.0f : item.innerRadius;
    const float reach = (outer * std::max(std::fabs(item.scale.x), std::fabs(item.scale.y))) * view_.pixelsPerUnit + 1;
    if (!VisibleAround(xf.origin, reach)) return false;
    batch_->Use(Texture{});
    RingSectorMesh(xf, inner, outer, item.startAngle, item.endAngle, mesh_);
    batch_->Shape(mesh_, c);
    return true;
}

template <class Api>
bool TrianglePainter<Api>::Text(const DrawItem& item) {
    if (!item.text || item.text->empty()) return false;
    const float upp = 1.0f / view_.pixelsPerUnit;
    const int pixels = static_cast<int>(std::lround(item.fontSize * view_.pixelsPerUnit));
    if (pixels < 1) return false;
    const ItemTransform xf = view_.Item(item.position, item.rotation, item.scale.x, item.scale.y);
    // Before rasterising anything: text wholly off screen is skipped.
    const auto guess = painter_detail::BoundsOf(xf, TextGuessBox(*item.text, item.fontSize, item.align));
    if (!Visible(guess.min, guess.max)) return false;
    const auto* t = texts_->Get(*item.text, pixels, item.bold, item.align);
    if (!t) return false;
    const float w = static_cast<float>(t->width) * upp, h = static_cast<float>(t->height) * upp;
    const Rect local = TextBox(item.align, w, h);
    Vec2 corners[4] = {xf.Apply({local.x, local.y + local.h}), xf.Apply({local.x + local.w, local.y + local.h}),
                       xf.Apply({local.x + local.w, local.y}), xf.Apply({local.x, local.y})};
    // Upright, unscaled text lands on whole pixels so its glyphs stay as sharp as they were rasterised.
    if (item.rotation == 0 && item.scale.x == 1 && item.scale.y == 1) {
        const Vec2 shift{std::round(corners[0].x) - corners[0].x, std::round(corners[0].y) - corners[0].y};
        for (Vec2& p : corners) p = p + shift;
    }
    static constexpr Vec2 UVS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    batch_->Use(t->texture);
    batch_->TexturedQuad(corners, UVS, Api::ToColour(item.color));
    return true;
}

template <class Api>
bool TrianglePainter<Api>::Image(const DrawItem& item) {
    const ItemTransform xf = view_.Item(item.position, item.rotation, item.scale.x, item.scale.y);
    const Rect local{-item.width * 0.5f, -item.height * 0.5f, item.width, item.height};
    const auto b = painter_detail::BoundsOf(xf, local);
    if (!Visible(b.min, b.max) || item.fillAmount <= 0) return false;
    const Colour c = Api::ToColour(item.color);
    const bool partial = item.fillAmount < 1;
    const bool radial = partial && item.fillMethod == FillMethod::Radial;
    const float radius = item.sprite ? 0.0f : item.cornerRadius;
    RoundedRectOutline(item.width, item.height, radius, xf.PixelsPerUnit(), outline_);
    const std::vector<Vec2>* shape = &outline_;
    if (partial && !radial) {
        ClipRight(outline_, local.x + local.w * item.fillAmount, cut_);
        shape = &cut_;
    } else if (radial) {
        RadialChain(outline_, item.fillAmount, cut_);
        shape = &cut_;
    }
    if (item.sprite && item.sprite->texture) {
        const Texture tex = textures_->Get(*item.sprite->texture);
        if (!tex) return false;
        batch_->Use(tex);
        // A radial fill turns about the middle; a cut rectangle is convex, so its own centre serves.
        Vec2 centre;
        if (!radial) {
            for (Vec2 p : *shape) centre = centre + p;
            centre = centre * (1.0f / static_cast<float>(std::max<std::size_t>(shape->size(), 1)));
        }
        TexturedFan(xf, centre, *shape, radial, local, painter_detail::UvOf(*item.sprite, Api::ROWS_DOWN), c);
        return true;
    }
    screen_.clear();
    for (Vec2 p : *shape) screen_.push_back(xf.Apply(p));
    batch_->Use(Texture{});
    if (radial) SoftFanMesh(xf.origin, screen_, mesh_);
    else SoftConvexMesh(screen_, mesh_);
    batch_->Shape(mesh_, c);
    return true;
}

template <class Api>
void TrianglePainter<Api>::TexturedFan(const ItemTransform& xf, Vec2 centre, const std::vector<Vec2>& points, bool open,
                                     const Rect& local, const Rect& uv, Colour color) {
    if (points.size() < 2) return;
    auto vertex = [&](Vec2 p) {
        const Vec2 t{uv.x + (p.x - local.x) / local.w * uv.w, uv.y + (p.y - local.y) / local.h * uv.h};
        return batch_->Vertex(xf.Apply(p), color, t);
    };
    // Each triangle has vertices of its own: neighbours sharing two could pass for a rectangle copy in
    // SDL's software renderer (see GeometryBatch::TexturedQuad).
    auto triangle = [&](Vec2 a, Vec2 b) { batch_->Triangle(vertex(centre), vertex(a), vertex(b)); };
    for (std::size_t i = 1; i < points.size(); ++i) triangle(points[i - 1], points[i]);
    if (!open) triangle(points.back(), points.front());
}

}  // namespace cr
