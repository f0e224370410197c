/*
 * Turns a draw list into textured quads and soft-edged meshes, fed in list order to one geometry
 * batch. Paint fixes the view mapping and pixel size first, then hands each item to the method for
 * its kind. That method culls the item against the screen, selects a texture (null for flat
 * shapes) and adds geometry in pixels. The outline, cut, screen and mesh buffers are members that
 * later items overwrite, so each item must give its geometry to the batch before the next one
 * begins.
 */
#include "platform/sdl/draw_list_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/outline.h"
#include "platform/text_box.h"

namespace cr::sdl {
namespace {

constexpr float kCullMargin = 2.0f;  // pixels: soft rims and rounding reach a little past an item's shape

struct Bounds {
    // Starts inside out, so the first point added sets both corners.
    Vec2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    void Add(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
};

// Takes all four corners because a turn or a mirroring scale can make any of them the extreme one.
Bounds BoundsOf(const ItemTransform& xf, const Rect& local) {
    Bounds b;
    b.Add(xf.Apply({local.x, local.y}));
    b.Add(xf.Apply({local.x + local.w, local.y}));
    b.Add(xf.Apply({local.x + local.w, local.y + local.h}));
    b.Add(xf.Apply({local.x, local.y + local.h}));
    return b;
}

// Texture coordinates of a sprite's rectangle: SDL's v runs down the image, the engine's rows up.
Rect UvOf(const Sprite& s) {
    const float w = static_cast<float>(s.texture->Width()), h = static_cast<float>(s.texture->Height());
    // The negative height makes v fall as the sprite's rows rise. In a texture 100 high, a
    // rectangle with y 20 and height 30 starts at v 0.8 and ends at 0.5.
    return {s.rect.x / w, 1.0f - s.rect.y / h, s.rect.w / w, -s.rect.h / h};
}

}  // namespace

void DrawListPainter::Paint(const DrawList& list) {
    stats_ = {};
    batch_.ResetCalls();
    // Without a usable view nothing is drawn and the statistics stay at zero.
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
        // Each item method returns false when it added nothing: off screen, empty, or without a
        // texture.
        ++(drawn ? stats_.drawn : stats_.skipped);
    }
    // Flushed before the calls are read, so the last pending geometry is counted too.
    batch_.Flush();
    stats_.drawCalls = batch_.Calls();
}

// Tests a pixel box against the screen grown by the margin on each side; touching counts as
// visible. A turned item's box is larger than the item, so one just outside a corner may still
// pass.
bool DrawListPainter::Visible(Vec2 min, Vec2 max) const {
    return max.x >= -kCullMargin && max.y >= -kCullMargin && min.x <= width_ + kCullMargin &&
           min.y <= height_ + kCullMargin;
}

bool DrawListPainter::Sprite(const DrawItem& item) {
    // The qualifier is needed: inside this class, plain Sprite names the method.
    const cr::Sprite* s = item.sprite;
    if (!s || !s->texture || s->pixelsPerUnit <= 0) return false;
    const ItemTransform xf = view_.Item(item.position, item.rotation, item.scale.x, item.scale.y);
    const Vec2 pivot = s->PivotUnits();
    // Shifted by the pivot so that the pivot lies at the local origin, the point the transform
    // turns and scales about.
    const Rect local{-pivot.x, -pivot.y, s->rect.w / s->pixelsPerUnit, s->rect.h / s->pixelsPerUnit};
    const Bounds b = BoundsOf(xf, local);
    if (!Visible(b.min, b.max)) return false;
    SDL_Texture* tex = textures_->Get(*s->texture);
    if (!tex) return false;
    const Rect uv = UvOf(*s);
    batch_.Use(tex);
    const Vec2 corners[4] = {xf.Apply({local.x, local.y}), xf.Apply({local.x + local.w, local.y}),
                             xf.Apply({local.x + local.w, local.y + local.h}), xf.Apply({local.x, local.y + local.h})};
    // Listed in the same order as the corners. A mirrored item moves its corners but keeps these,
    // which is what flips the picture.
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    batch_.TexturedQuad(corners, uvs, ToSdl(item.color));
    return true;
}

bool DrawListPainter::Shape(const DrawItem& item) {
    const SDL_Color c = ToSdl(item.color);
    if (item.shape == ShapeKind::RoundedRect) {
        const ItemTransform xf = view_.Item(item.position, item.rotation, item.scale.x, item.scale.y);
        const Bounds b = BoundsOf(xf, {-item.width * 0.5f, -item.height * 0.5f, item.width, item.height});
        if (!Visible(b.min, b.max)) return false;
        RoundedRectOutline(item.width, item.height, item.cornerRadius, xf.PixelsPerUnit(), outline_);
        screen_.clear();
        for (Vec2 p : outline_) screen_.push_back(xf.Apply(p));
        batch_.Use(nullptr);
        SoftConvexMesh(screen_, mesh_);
        batch_.Shape(mesh_, c);
        return true;
    }
    // Radii are lengths: a mirrored ring is the same ring.
    const ItemTransform xf =
        view_.Item(item.position, item.rotation, std::fabs(item.scale.x), std::fabs(item.scale.y));
    const float outer = item.outerRadius;
    const float inner = item.shape == ShapeKind::Disc ? 0.0f : item.innerRadius;
    // A bounding circle is enough for culling, whatever the sector or turn. An outer radius of 0.5
    // at scale 2 and 100 pixels per unit reaches 101 pixels, the extra one being slack.
    const float reach = (outer * std::max(std::fabs(item.scale.x), std::fabs(item.scale.y))) * view_.pixelsPerUnit + 1;
    if (!VisibleAround(xf.origin, reach)) return false;
    batch_.Use(nullptr);
    RingSectorMesh(xf, inner, outer, item.startAngle, item.endAngle, mesh_);
    batch_.Shape(mesh_, c);
    return true;
}

bool DrawListPainter::Text(const DrawItem& item) {
    if (!item.text || item.text->empty()) return false;
    const float upp = 1.0f / view_.pixelsPerUnit;
    // The item's scale is left out: text is rasterised at its unscaled size and the quad is
    // stretched. At 100 pixels per unit, a font size of 0.25 gives 25 pixels, while 0.004 rounds
    // to 0 and is skipped.
    const int pixels = static_cast<int>(std::lround(item.fontSize * view_.pixelsPerUnit));
    if (pixels < 1) return false;
    const ItemTransform xf = view_.Item(item.position, item.rotation, item.scale.x, item.scale.y);
    // Before rasterising anything: text wholly off screen is skipped.
    const Bounds guess = BoundsOf(xf, TextGuessBox(*item.text, item.fontSize, item.align));
    if (!Visible(guess.min, guess.max)) return false;
    const TextTexture* t = texts_->Get(*item.text, pixels, item.bold, item.align);
    if (!t) return false;
    // Back from texture pixels to world units, because the transform multiplies by pixels per unit
    // again.
    const float w = static_cast<float>(t->width) * upp, h = static_cast<float>(t->height) * upp;
    const Rect local = TextBox(item.align, w, h);
    // Starts at the top edge, unlike the sprite's corners, because v 0 is the top of the text
    // texture.
    Vec2 corners[4] = {xf.Apply({local.x, local.y + local.h}), xf.Apply({local.x + local.w, local.y + local.h}),
                       xf.Apply({local.x + local.w, local.y}), xf.Apply({local.x, local.y})};
    // Upright, unscaled text lands on whole pixels so its glyphs stay as sharp as SDL_ttf drew them.
    if (item.rotation == 0 && item.scale.x == 1 && item.scale.y == 1) {
        // One shift for all four corners moves the quad without resizing it: a first corner at x
        // 10.3 moves everything by -0.3.
        const Vec2 shift{std::round(corners[0].x) - corners[0].x, std::round(corners[0].y) - corners[0].y};
        for (Vec2& p : corners) p = p + shift;
    }
    static constexpr Vec2 kUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    batch_.Use(t->texture);
    batch_.TexturedQuad(corners, kUvs, ToSdl(item.color));
    return true;
}

bool DrawListPainter::Image(const DrawItem& item) {
    const ItemTransform xf = view_.Item(item.position, item.rotation, item.scale.x, item.scale.y);
    const Rect local{-item.width * 0.5f, -item.height * 0.5f, item.width, item.height};
    const Bounds b = BoundsOf(xf, local);
    if (!Visible(b.min, b.max) || item.fillAmount <= 0) return false;
    const SDL_Color c = ToSdl(item.color);
    const bool partial = item.fillAmount < 1;
    const bool radial = partial && item.fillMethod == FillMethod::Radial;
    // An item with a sprite ignores its corner radius and keeps square corners, even if the sprite
    // has no texture and is filled with plain colour below.
    const float radius = item.sprite ? 0.0f : item.cornerRadius;
    RoundedRectOutline(item.width, item.height, radius, xf.PixelsPerUnit(), outline_);
    const std::vector<Vec2>* shape = &outline_;
    if (partial && !radial) {
        // The cut is made in local units, before the transform, so it turns and mirrors with the
        // image. A width of 4 filled to 0.25 is cut at -2 + 1 = -1.
        ClipRight(outline_, local.x + local.w * item.fillAmount, cut_);
        shape = &cut_;
    } else if (radial) {
        RadialChain(outline_, item.fillAmount, cut_);
        shape = &cut_;
    }
    if (item.sprite && item.sprite->texture) {
        SDL_Texture* tex = textures_->Get(*item.sprite->texture);
        if (!tex) return false;
        batch_.Use(tex);
        // A radial fill turns about the middle; a cut rectangle is convex, so its own centre serves.
        Vec2 centre;
        if (!radial) {
            for (Vec2 p : *shape) centre = centre + p;
            // The max avoids dividing by zero when the cut left no points; TexturedFan then draws
            // nothing.
            centre = centre * (1.0f / static_cast<float>(std::max<std::size_t>(shape->size(), 1)));
        }
        TexturedFan(xf, centre, *shape, radial, local, UvOf(*item.sprite), c);
        return true;
    }
    screen_.clear();
    for (Vec2 p : *shape) screen_.push_back(xf.Apply(p));
    batch_.Use(nullptr);
    // The transform's origin is the image's middle in pixels, the same pivot the textured radial
    // fill uses. A partial radial fill need not be convex, so it takes the fan mesh instead.
    if (radial) SoftFanMesh(xf.origin, screen_, mesh_);
    else SoftConvexMesh(screen_, mesh_);
    batch_.Shape(mesh_, c);
    return true;
}

// Joins the centre to each neighbouring pair of points. Points and centre are in local units, and
// each vertex is transformed only as it is added.
void DrawListPainter::TexturedFan(const ItemTransform& xf, Vec2 centre, const std::vector<Vec2>& points, bool open,
                                  const Rect& local, const Rect& uv, SDL_Color color) {
    if (points.size() < 2) return;
    auto vertex = [&](Vec2 p) {
        // Texture coordinates come from the position within the full rectangle, not the cut shape,
        // so a partial fill uncovers the picture rather than squeezing it.
        const Vec2 t{uv.x + (p.x - local.x) / local.w * uv.w, uv.y + (p.y - local.y) / local.h * uv.h};
        return batch_.Vertex(xf.Apply(p), color, t);
    };
    // Each triangle has vertices of its own: neighbours sharing two could pass for a rectangle copy in
    // SDL's software renderer (see GeometryBatch::TexturedQuad).
    auto triangle = [&](Vec2 a, Vec2 b) { batch_.Triangle(vertex(centre), vertex(a), vertex(b)); };
    for (std::size_t i = 1; i < points.size(); ++i) triangle(points[i - 1], points[i]);
    // A closed outline needs one more triangle, from last point to first: four points give four
    // triangles, or three when open. Closing a radial fill would cover part of the unfilled
    // sector.
    if (!open) triangle(points.back(), points.front());
}

}  // namespace cr::sdl
