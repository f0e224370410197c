#include "ring/rotator.h"

#include "platform/game_object.h"
#include "platform/scene.h"

namespace cr {

void Rotator::Awake() { Object().SetRotation(0); }

void Rotator::Update() {
    // Per second, not per frame, so the spin looks the same at any frame rate.
    const float angle = GetScene().GetTime().deltaTime * rotationSpeed * (rotateLeft ? 1.0f : -1.0f);
    Object().Rotate(dir.z < 0 ? -angle : angle);
}

}  // namespace cr
