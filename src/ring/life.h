#pragma once
// The health display of one ring segment: an annulus whose inner radius tracks the health of the
// segment's arc. Both radii are fractions of the shape's size, so the scene chooses the look.

#include "platform/component.h"
#include "platform/renderers.h"

namespace cr {

class Life : public Component {
public:
    // Inner radius shown at zero and at full health; the scene may override both before creation.
    float min = 0.14f;
    float max = 0.5f;
    float maxLife = 0;  // max - min, fixed at creation
    // The ShapeRenderer on this object, else on its first child; each display owns its material.
    ShapeRenderer* rend = nullptr;

    // Finds the renderer and sets the outer radius once (max + 0.01); it never changes afterwards.
    void Awake() override;
    // fraction in 0..1 (health / 100).
    void SetLife(float fraction);
};

}  // namespace cr
