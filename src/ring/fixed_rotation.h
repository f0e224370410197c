#pragma once
// Keeps its object's orientation on screen while a parent (the turning ring) turns.

#include "platform/component.h"

namespace cr {

class FixedRotation : public Component {
public:
    float orgRot = 0;  // world rotation on the first frame, degrees

    void Start() override;
    // After every update of the frame, so no turn of a parent shows.
    void LateUpdate() override;
};

}  // namespace cr
