#include "ring/color_per_pixel_detection_with_rotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/game_object.h"
#include "platform/renderers.h"

namespace cr {

namespace {

// The largest alpha byte that is not part of the picture: `byte > this` is exactly
// `byte / 255.0f > ALPHA_THRESHOLD` (found by trying every byte, as the compiler does here), and
// saves the test a conversion and a division.
constexpr int MOST_TRANSPARENT_BYTE = [] {
    int most = -1;
    for (int b = 0; b < 256; ++b)
        if (!(static_cast<float>(b) / 255.0f > ColorPerPixelDetectionWithRotation::ALPHA_THRESHOLD)) most = b;
    return most;
}();
static_assert([] {
    for (int b = 0; b < 256; ++b)
        if ((b > MOST_TRANSPARENT_BYTE) != (static_cast<float>(b) / 255.0f > ColorPerPixelDetectionWithRotation::ALPHA_THRESHOLD))
            return false;
    return true;
}(), "the alpha threshold must split the bytes in two");

// Turns beyond this many degrees are not brought into [-180, 180] for the direction test; objects so
// turned are always tested in full.
constexpr float LARGEST_REDUCED_TURN = 1e5f;
// How far outside its cone a picture is still tested in full. What the angles can be off by, together:
// RoughDegrees 0.001 degrees, the float rounding of turns up to LARGEST_REDUCED_TURN here (under 0.03)
// and in the test's own turn (under 0.01); the margin is five times that.
constexpr float CONE_MARGIN = 0.25f;

// The angle of (x, y) from straight up, counter-clockwise, in degrees, to within 0.001 degrees, at a
// fraction of the cost of std::atan2. Written with selects rather than branches: the points come from
// anywhere, and a mispredicted branch costs more than the arithmetic.
float RoughDegrees(float x, float y) {
    const float ax = std::abs(x), ay = std::abs(y);
    const float big = std::max(ax, ay), small = std::min(ax, ay);
    const float t = big > 0 ? small / big : 0.0f;
    const float t2 = t * t;
    // atan(t) for t in [0, 1], a polynomial fit good to 1.2e-5 radians, in degrees.
    const float a = RAD_TO_DEG * t * (0.9998660f + t2 * (-0.3302995f + t2 * (0.1801410f + t2 * (-0.0851330f + t2 * 0.0208351f))));
    const float fromY = ax > ay ? 90.0f - a : a;  // from the y axis towards the x axis
    const float fromUp = y < 0 ? 180.0f - fromY : fromY;
    return x > 0 ? -fromUp : fromUp;
}

// `degrees` (|degrees| < 2 x LARGEST_REDUCED_TURN) brought into [-180, 180]. Adding and taking away
// 1.5 x 2^23 rounds to a whole number of turns without a branch or a library call.
float Reduced(float degrees) {
    constexpr float ROUND = 12582912.0f;
    const float turns = (degrees * (1.0f / 360.0f) + ROUND) - ROUND;
    return degrees - 360.0f * turns;
}

}  // namespace

void ColorPerPixelDetectionWithRotation::Awake() {
    const SpriteRenderer* r = Object().GetComponent<SpriteRenderer>();
    if (!r || !r->sprite) return;  // nothing to test against: every query is a miss
    sprite = r->sprite;
    texture = sprite->texture;
    pivot = GetPivot(*sprite);
    MeasureCone();
}

void ColorPerPixelDetectionWithRotation::MeasureCone() {
    if (!sprite || !texture) return;
    const Rect& rect = sprite->rect;
    const float ppu = sprite->pixelsPerUnit;
    if (!(rect.w > 0 && rect.h > 0 && ppu > 0)) return;
    // The pixels the test can read: those of the rectangle (as PixelIndex keeps them) inside the texture.
    const int firstX = static_cast<int>(rect.x), lastX = std::max(firstX, static_cast<int>(rect.x + rect.w) - 1);
    const int firstY = static_cast<int>(rect.y), lastY = std::max(firstY, static_cast<int>(rect.y + rect.h) - 1);
    const int x0 = std::max(firstX, 0), x1 = std::min(lastX, texture->Width() - 1);
    const int y0 = std::max(firstY, 0), y1 = std::min(lastY, texture->Height() - 1);
    // Where, relative to the pivot at scale 1, the points that read pixel column ix (row iy) lie. The
    // first and last columns and rows also take the points clamped onto them, out to the rectangle's edge.
    auto left = [&](int ix) { return (ix == firstX ? 0.0f : static_cast<float>(ix) - rect.x) / ppu - pivot.x; };
    auto right = [&](int ix) { return (ix == lastX ? rect.w : static_cast<float>(ix + 1) - rect.x) / ppu - pivot.x; };
    auto bottom = [&](int iy) { return (iy == firstY ? 0.0f : static_cast<float>(iy) - rect.y) / ppu - pivot.y; };
    auto visible = [&](int ix, int iy) { return texture->Pixel(ix, iy)[3] > MOST_TRANSPARENT_BYTE; };
    // The widest tangent |x| / y over the visible cells; in a row the widest cells are the outermost.
    float widest = 0;
    for (int iy = y0; iy <= y1; ++iy) {
        int l = x0;
        while (l <= x1 && !visible(l, iy)) ++l;
        if (l > x1) continue;
        int r = x1;
        while (!visible(r, iy)) --r;
        const float y = bottom(iy);
        if (!(y > 0)) return;  // a visible pixel at or below the pivot's height: no cone holds it
        const float reach = std::max({std::abs(left(l)), std::abs(right(l)), std::abs(left(r)), std::abs(right(r))});
        widest = std::max(widest, reach / y);
    }
    cone_ = {.limit = std::atan(widest) * RAD_TO_DEG + CONE_MARGIN,
             .sprite = sprite,
             .texture = texture,
             .textureVersion = texture->Version(),
             .pivot = pivot};
}

bool ColorPerPixelDetectionWithRotation::IsCrashed(Vec3 ppos) const {
    const GameObject& o = Object();
    const std::uint64_t version = o.TransformVersion();
    if (version != placedVersion_) {
        placed_ = WorldPlacement(o);
        placedVersion_ = version;
    }
    return IsCrashedAt(placed_, ppos);
}

ColorPerPixelDetectionWithRotation::Probe ColorPerPixelDetectionWithRotation::ProbeUnder(const GameObject& parent,
                                                                                         Vec3 point) {
    Probe probe{.point = point, .parent = &parent, .at = WorldPlacement(parent)};
    const Placement& at = probe.at;
    if (std::abs(at.rotation) < LARGEST_REDUCED_TURN && at.scale.x == at.scale.y && at.scale.x > 0) {
        probe.direction = Reduced(RoughDegrees(point.x - at.position.x, point.y - at.position.y) - at.rotation);
        probe.usable = true;
    }
    return probe;
}

bool ColorPerPixelDetectionWithRotation::IsCrashedUnderInFull(const Probe& probe) const {
    const GameObject& o = Object();
    if (o.Parent() != probe.parent || !probe.parent) return IsCrashed(probe.point);
    return IsCrashedAt(PlacementUnder(probe.at, o), probe.point);
}

// One walk of the ancestors, with the arithmetic of GameObject::Position, Rotation and LossyScale in the
// same order (those walk the chain again at every level, and turn at every level). A turn by 0 degrees,
// or of a zero offset, is left out: it could only change the sign of a zero, which no comparison of the
// test can see. Without this the unturned play view and ring above the segments cost most of a query
// in trigonometry.
ColorPerPixelDetectionWithRotation::Placement ColorPerPixelDetectionWithRotation::WorldPlacement(const GameObject& o) {
    // The chain is gathered first and folded from the top down, so the placement stays in registers
    // (a recursion hands it back through memory at every level). Deeper chains recurse beyond DEPTH.
    constexpr int DEPTH = 16;
    const GameObject* chain[DEPTH];
    int n = 0;
    const GameObject* top = &o;
    while (top->Parent() && n < DEPTH) {
        chain[n++] = top;
        top = top->Parent();
    }
    Placement at = top->Parent() ? WorldPlacement(*top)
                                 : Placement{top->LocalPosition(), top->LocalRotation(), top->LocalScale()};
    while (n > 0) at = PlacementUnder(at, *chain[--n]);
    return at;
}

ColorPerPixelDetectionWithRotation::Placement ColorPerPixelDetectionWithRotation::PlacementUnder(const Placement& parent,
                                                                                                 const GameObject& o) {
    Vec3 offset = Scale(parent.scale, o.LocalPosition());
    if (parent.rotation != 0 && (offset.x != 0 || offset.y != 0)) offset = RotateZ(offset, parent.rotation);
    return {parent.position + offset, parent.rotation + o.LocalRotation(), Scale(parent.scale, o.LocalScale())};
}

bool ColorPerPixelDetectionWithRotation::IsCrashedAt(const Placement& at, Vec3 ppos) const {
    if (!sprite || !texture) return false;
    return IsCrashedTurned(at.position, InverseTurnOf(at.rotation), at.scale, ppos, *sprite, *texture, pivot);
}

ColorPerPixelDetectionWithRotation::Turn ColorPerPixelDetectionWithRotation::InverseTurnOf(float rotation) const {
    // By the bits, not by ==: 0 and -0 are equal but their sines are not, and a NaN equals nothing.
    // memcpy rather than std::bit_cast, which the browser build's standard library lacks.
    std::uint32_t bits;
    std::memcpy(&bits, &rotation, sizeof bits);
    if (!turn_.known || turn_.rotation != bits) turn_ = {.known = true, .rotation = bits, .inverse = TurnBy(-rotation)};
    return turn_.inverse;
}

ColorPerPixelDetectionWithRotation::Turn ColorPerPixelDetectionWithRotation::TurnBy(float degrees) {
    const float r = degrees * DEG_TO_RAD;
    return {std::cos(r), std::sin(r)};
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
    return IsCrashedTurned(tpos, TurnBy(invtrot), tscale, ppos, s, tex, sPivot);
}

// The point is turned about tpos with RotateAround's arithmetic, on the turn's cosine and sine.
bool ColorPerPixelDetectionWithRotation::IsCrashedTurned(Vec3 tpos, Turn inverse, Vec3 tscale, Vec3 ppos,
                                                         const Sprite& s, const Image& tex, Vec2 sPivot) {
    const Vec3 d = Vec3{ppos.x, ppos.y, 0} - tpos;
    const Vec3 l = Vec3{inverse.c * d.x - inverse.s * d.y, inverse.s * d.x + inverse.c * d.y, d.z} + tpos;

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
    return tex.Pixel(ix, iy)[3] > MOST_TRANSPARENT_BYTE;
}

}  // namespace cr
