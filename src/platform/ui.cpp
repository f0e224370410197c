/*
 * Hit-tests a button in its object's local space.
 */
#include "platform/ui.h"

#include <cmath>

namespace cr {

bool Button::Contains(Vec3 world) const {
    const GameObject& o = Object();
    const Vec3 local = o.InverseTransformPoint(world);
    // Edges count as inside; depth is ignored.
    return std::fabs(local.x) <= width * 0.5f && std::fabs(local.y) <= height * 0.5f;
}

}  // namespace cr
