#include "ring/color_per_pixel_detection_with_rotation.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/renderers.h"

namespace cr {

void ColorPerPixelDetectionWithRotation::Awake() {
    const SpriteRenderer* r = Object().GetComponent<SpriteRenderer>();
    if (!r || !r->sprite) return;  // nothing to test against: every query is a miss
    sprite = r->sprite;
    texture = sprite->texture;
    pivot = GetPivot(*sprite);
}

bool ColorPerPixelDetectionWithRotation::IsCrashed(Vec3 ppos) const {
    if (!sprite || !texture) return false;
    const GameObject& o = Object();
    return IsCrashedWithSprite(o.Position(), -o.Rotation(), o.LossyScale(), ppos, *sprite, *texture, pivot);
}

Vec3 ColorPerPixelDetectionWithRotation::RotateAround(Vec3 point, Vec3 sPivot, float angle) {
    return RotateZ(point - sPivot, angle) + sPivot;
}

Vec2 ColorPerPixelDetectionWithRotation::GetPivot(const Sprite& s) {
    return {s.pivot.x / s.pixelsPerUnit, s.pivot.y / s.pixelsPerUnit};
}

namespace {

// How far the image reaches below and above the pivot along one axis (or left and right of it).
// size and offset are signed: a negative scale mirrors the image about the pivot. The mirror is told by
// the sign of the size, not of the offset: a pivot outside the image (the ring's segments pivot on the
// ring centre, below their pictures) gives a negative offset on an image that is not mirrored.
struct Reach {
    float before, after;
};
Reach ReachAround(float offset, float size) {
    if (size < 0) return {offset - size, -offset};
    return {offset, size - offset};
}

// Fraction of the way across the image, from the edge that holds the image's first column/row.
float Across(float reach, float delta, float size) { return size > 0 ? (reach + delta) / size : (reach - delta) / -size; }

// Texture pixel for a fraction across a rectangle side, truncated toward zero and kept on the
// rectangle: a fraction a rounding step short of 1 must not read the neighbour's pixel.
int PixelIndex(float start, float fraction, float length) {
    const int first = static_cast<int>(start);
    const int last = static_cast<int>(start + length) - 1;
    return std::clamp(static_cast<int>(start + fraction * length), first, std::max(first, last));
}

}  // namespace

bool ColorPerPixelDetectionWithRotation::IsCrashedWithSprite(Vec3 tpos, float invtrot, Vec3 tscale, Vec3 ppos,
                                                             const Sprite& s, const Image& tex, Vec2 sPivot) {
    const Vec3 q{ppos.x, ppos.y, 0};
    const Vec3 l = RotateAround(q, tpos, invtrot);

    const Rect& rect = s.rect;
    const float ppu = s.pixelsPerUnit;
    const float w = tscale.x * rect.w / ppu;
    const float h = tscale.y * rect.h / ppu;
    const float pX = tscale.x * sPivot.x;
    const float pY = tscale.y * sPivot.y;

    const Reach ry = ReachAround(pY, h);  // below, above
    const Reach rx = ReachAround(pX, w);  // left, right
    // Strict: a point exactly on an edge is outside. y is tested first.
    if (!(tpos.y - ry.before < l.y && l.y < tpos.y + ry.after)) return false;
    if (!(tpos.x - rx.before < l.x && l.x < tpos.x + rx.after)) return false;

    const float u = w > 0 ? Across(rx.before, l.x - tpos.x, w) : Across(rx.after, l.x - tpos.x, w);
    const float v = h > 0 ? Across(ry.before, l.y - tpos.y, h) : Across(ry.after, l.y - tpos.y, h);

    const int ix = PixelIndex(rect.x, u, rect.w);
    const int iy = PixelIndex(rect.y, v, rect.h);
    // A rectangle that reaches past its texture is bad scene data; it must not read outside the pixels.
    if (ix < 0 || iy < 0 || ix >= tex.Width() || iy >= tex.Height()) return false;
    return tex.AlphaAt(ix, iy) > ALPHA_THRESHOLD;
}

}  // namespace cr
