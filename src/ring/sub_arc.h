#pragma once
// One drawable segment of the ring. Its colour type and tint are given by the arc that lists it and
// stay until another arc lists it; a segment no arc lists keeps what it had.

#include "game/types.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/renderers.h"

namespace cr {

class Life;
class ColorPerPixelDetectionWithRotation;

class SubArc : public Component {
public:
    ColorType CType = ColorType::UNKNOWN;
    Life* life = nullptr;  // scene reference
    // Found on this object at creation.
    ColorPerPixelDetectionWithRotation* colorPerPixelDetectionWithRotation = nullptr;

    // Used when the level has no colour for a type: the segment still draws, plainly.
    static constexpr Color NEUTRAL_GREY{0.5f, 0.5f, 0.5f, 1};

    void Awake() override;

    // Whether the world point lies on a visible pixel of this segment as it is placed now.
    bool IsCrashed(Vec3 p) const;
    void SetLife(float fraction);
    // Takes the type and tints the segment with the current level's colour for it.
    void SetColor(ColorType type);

private:
    SpriteRenderer* renderer_ = nullptr;  // the segment's picture, found at creation
};

}  // namespace cr
