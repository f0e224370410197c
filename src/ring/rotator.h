#pragma once
// Spins its object at a constant speed, whatever the game is doing.

#include "platform/component.h"
#include "platform/math.h"

namespace cr {

class Rotator : public Component {
public:
    bool rotateLeft = true;     // counter-clockwise (positive angles); false turns clockwise
    float rotationSpeed = 35;   // degrees per second
    Vec3 dir{0, 0, 1};          // the view axis; a negative z reverses the turn

    // Discards any world rotation the object was built with.
    void Awake() override;
    void Update() override;
};

}  // namespace cr
