#pragma once
// Whether a world point lies on a visible pixel of the segment image its object shows, as the object is
// placed, turned and scaled right now. The ring asks every segment this when a ball touches it, so the
// transparent gaps and faint fringes of the artwork never count and no angle arithmetic is needed.

#include <memory>

#include "platform/component.h"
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

    // The object's world position, rotation and scale are read afresh on every call. No allocation.
    bool IsCrashed(Vec3 ppos) const;

    // The test itself. tpos: the object's world position; invtrot: minus its world rotation (degrees);
    // tscale: its world scale (negative = mirrored); sPivot: the image's pivot in world units at scale 1.
    // The query point's z is ignored.
    static bool IsCrashedWithSprite(Vec3 tpos, float invtrot, Vec3 tscale, Vec3 ppos, const Sprite& s,
                                    const Image& tex, Vec2 sPivot);
    // `point` turned by `angle` degrees about `sPivot`.
    static Vec3 RotateAround(Vec3 point, Vec3 sPivot, float angle);
    static Vec2 GetPivot(const Sprite& s);
};

}  // namespace cr
