/*
 * Shows a segment's health through its renderer's material, as the inner radius of an annulus.
 */
#include "ring/life.h"

#include <cassert>

#include "platform/game_object.h"

namespace cr {

void Life::Awake() {
    rend = Object().GetComponentHereOrFirstChild<ShapeRenderer>();
    assert(rend && "a Life display needs a ShapeRenderer on its object or its first child");
    maxLife = max - min;
    if (rend) rend->GetMaterial().SetFloat("_OuterRadius", max + 0.01f);
}

void Life::SetLife(float fraction) {
    // With the default radii, half health gives 0.14 + 0.36 * 0.5 = 0.32.
    if (rend) rend->GetMaterial().SetFloat("_InnerRadius", min + maxLife * fraction);
}

}  // namespace cr
