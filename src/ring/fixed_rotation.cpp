/*
 * Restores the world rotation captured at Start every frame.
 */
#include "ring/fixed_rotation.h"

#include "platform/game_object.h"

namespace cr {

void FixedRotation::Start() { orgRot = Object().Rotation(); }

// Also discards turns made on the object itself.
void FixedRotation::LateUpdate() { Object().SetRotation(orgRot); }

}  // namespace cr
