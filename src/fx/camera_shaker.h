#pragma once
// A short shake of the object it sits on (the camera): for 0.2 s the object swings about its resting
// place on two slightly different periods, then lands exactly back on it. Lives for the whole scene.

#include "platform/component.h"
#include "platform/math.h"

namespace cr {

class CameraShaker : public Component {
public:
    static constexpr float SHAKE_DURATION = 0.2f;   // seconds
    static constexpr float SHAKE_PERIOD_X = 0.07f;  // seconds
    static constexpr float SHAKE_PERIOD_Y = 0.08f;  // seconds
    static constexpr float SHAKE_AMPLITUDE = 0.1f;  // world units

    // Starts a shake. One started while others run shakes about the same resting place, and each
    // running shake sets the position every frame; the last to end puts the object back.
    void ShakeTheCamera();

    bool IsShaking() const { return runningShakes_ > 0; }

private:
    // Per group of overlapping shakes: the position relative to the parent before the first of them
    // started. Taken again when a shake starts while none runs.
    Vec3 restPosition_;
    int runningShakes_ = 0;
};

}  // namespace cr
