#pragma once
// Whether a world point lies on a visible pixel of the segment image its object shows, as the object is
// placed, turned and scaled right now. The ring asks every segment this when a ball touches it, so the
// transparent gaps and faint fringes of the artwork never count and no angle arithmetic is needed.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/math.h"

namespace cr {

class ColorPerPixelDetectionWithRotation : public Component {
public:
    // Pixels at or below this alpha are not part of the segment (anti-aliased fringe, gaps).
    static constexpr float ALPHA_THRESHOLD = 0.05f;

    // Taken from the object's SpriteRenderer at creation; a later change of the picture is not seen.
    std::shared_ptr<const Sprite> sprite;
    std::shared_ptr<const Image> texture;
    Vec2 pivot;  // world units at scale 1

    void Awake() override;

    // As the object and its parents are placed right now, however they were moved, turned, scaled or
    // re-parented since the last call. No allocation.
    bool IsCrashed(Vec3 ppos) const;

    // ---- for the ring's colour query, which asks every segment under one parent about one point
    // World position, rotation (degrees) and scale, as GameObject::Position, Rotation and LossyScale give.
    struct Placement {
        Vec3 position;
        float rotation = 0;
        Vec3 scale = Vec3::One();
    };
    // A point to ask many objects under one parent about: the parent's placement and the point's
    // direction from the parent are worked out once, not once per object.
    struct Probe {
        Vec3 point;
        const GameObject* parent = nullptr;
        Placement at;  // the parent's
        // The point's direction from the parent's position relative to the parent's turn, degrees in
        // [-180, 180] (0 along the parent's up, counter-clockwise), to within a thousandth of a degree.
        float direction = 0;
        // The direction could be brought into that range (the parent's turn is not huge), and the
        // parent is scaled evenly and unmirrored: only then can an object under it skip its test.
        bool usable = false;
    };
    static Probe ProbeUnder(const GameObject& parent, Vec3 point);
    // Exactly IsCrashed(probe.point). For an object under probe.parent it reuses the parent's placement,
    // and it answers without turning the point when its picture cannot reach the point's direction:
    // a few comparisons, inline, where the test costs a turn.
    bool IsCrashedUnder(const Probe& probe) const { return !CannotReach(probe) && IsCrashedUnderInFull(probe); }

    // The test itself. tpos: the object's world position; invtrot: minus its world rotation (degrees);
    // tscale: its world scale (negative = mirrored); sPivot: the image's pivot in world units at scale 1.
    // The query point's z is ignored.
    static bool IsCrashedWithSprite(Vec3 tpos, float invtrot, Vec3 tscale, Vec3 ppos, const Sprite& s,
                                    const Image& tex, Vec2 sPivot);
    // `point` turned by `angle` degrees about `sPivot`.
    static Vec3 RotateAround(Vec3 point, Vec3 sPivot, float angle);
    static Vec2 GetPivot(const Sprite& s);

private:
    // cos and sin of a turn, as RotateZ works them out.
    struct Turn {
        float c = 1, s = 0;
    };
    static Turn TurnBy(float degrees);
    static bool IsCrashedTurned(Vec3 tpos, Turn inverse, Vec3 tscale, Vec3 ppos, const Sprite& s, const Image& tex,
                                Vec2 sPivot);

    static Placement WorldPlacement(const GameObject& o);
    static Placement PlacementUnder(const Placement& parent, const GameObject& o);
    bool IsCrashedAt(const Placement& at, Vec3 ppos) const;
    Turn InverseTurnOf(float rotation) const;
    bool IsCrashedUnderInFull(const Probe& probe) const;
    inline bool CannotReach(const Probe& probe) const;

    // Measured at Awake: every visible pixel of the picture (as the test reads it: alpha above the
    // threshold, rows and columns at the rectangle's edges standing for everything beyond them) lies
    // within a cone about the picture's up axis as seen from the pivot, when all of them lie above the
    // pivot (the ring's segments pivot on the ring centre, below their pictures). `limit` is the cone's
    // half-opening in degrees plus a safety margin; no cone: infinite. Kept with what it was measured
    // on (holding the picture and pixels, so no other can take their place at the same address), so a
    // picture, pivot or pixels changed later are simply tested in full. Sprites do not change once
    // made; images say so by their version.
    struct Cone {
        float limit = std::numeric_limits<float>::infinity();
        std::shared_ptr<const Sprite> sprite;
        std::shared_ptr<const Image> texture;
        std::uint64_t textureVersion = 0;
        Vec2 pivot;
    };
    void MeasureCone();
    Cone cone_;

    // Caches behind const queries (the scene lives on one thread). The walk up the ancestors was half
    // of IsCrashed, and the sine and cosine of the test's turn a good part of the rest, for values
    // that change only when something up the chain moves.
    // The object's world placement as the walk gives it, at the object's TransformVersion
    // placedVersion_ (0: not yet worked out).
    mutable std::uint64_t placedVersion_ = 0;
    mutable Placement placed_;
    // The inverse turn the test last used, by the bits of the world rotation it was for.
    struct RememberedTurn {
        bool known = false;
        std::uint32_t rotation = 0;
        Turn inverse;
    };
    mutable RememberedTurn turn_;
};

inline bool ColorPerPixelDetectionWithRotation::CannotReach(const Probe& probe) const {
    const GameObject& o = Object();
    // Off the cone's direction on every turn the difference can be, for a local turn within one turn
    // either way (the probe's direction lies in [-180, 180]). No cone: an infinite limit, never off.
    const float d = probe.direction - o.LocalRotation();
    const float limit = cone_.limit;
    if (!(std::abs(d) > limit && std::abs(d - 360.0f) > limit && std::abs(d + 360.0f) > limit)) return false;
    // Only then: is the cone good for this object as it is now? Measured on this picture, pixels and
    // pivot; the object pivoted on its parent's position, turned less than a turn, scaled evenly.
    const Vec3 scale = o.LocalScale();
    return probe.usable && o.Parent() == probe.parent && std::abs(o.LocalRotation()) < 360.0f &&
           o.LocalPosition() == Vec3{} && scale.x == scale.y && scale.x > 0 &&
           sprite == cone_.sprite && texture == cone_.texture && texture->Version() == cone_.textureVersion &&
           pivot == cone_.pivot;
}

}  // namespace cr
