#include "fx/camera_shaker.h"

#include <cmath>

#include "game/game_data.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace cr {

// Reduce motion keeps the camera still.
void CameraShaker::ShakeTheCamera() {
    if (GameData::ReduceMotion()) return;
    GameObject& target = Object();
    if (runningShakes_ == 0) restPosition_ = target.LocalPosition();
    ++runningShakes_;
    // Elapsed time of this shake; every shake keeps its own.
    float t = 0;
    // The step is bound to the object it moves, so it goes with it and never reaches a removed one.
    GetScene().Timers().EveryFrame(OwnerId(), [this, &target, t](float dt) mutable {
        const Vec3 p0 = restPosition_;
        if (t >= SHAKE_DURATION) {
            target.SetLocalPosition(p0);
            --runningShakes_;
            return true;
        }
        t += dt;
        const float dx = SHAKE_AMPLITUDE * std::sin(2 * PI * t / SHAKE_PERIOD_X);
        const float dy = SHAKE_AMPLITUDE * std::cos(2 * PI * t / SHAKE_PERIOD_Y);
        target.SetLocalPosition({p0.x + dx, p0.y + dy, p0.z});
        return false;
    });
}

}  // namespace cr
