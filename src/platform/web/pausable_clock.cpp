/*
 * Measures each frame from the previous timestamp, and hides a pause by moving that timestamp
 * forward.
 */
#include "platform/web/pausable_clock.h"

namespace cr::web {

float PausableClock::NextFrame(double nowMs) {
    if (paused_) Resume(nowMs);
    if (!started_) {
        started_ = true;
        last_ = nowMs;
        return FIRST_FRAME;
    }
    // A timestamp earlier than the last gives 0, not a negative step.
    const double elapsed = nowMs > last_ ? nowMs - last_ : 0;
    last_ = nowMs;
    return static_cast<float>(elapsed / 1000.0);
}

void PausableClock::Pause(double nowMs) {
    if (paused_) return;
    paused_ = true;
    pausedAt_ = nowMs;
}

void PausableClock::Resume(double nowMs) {
    if (!paused_) return;
    paused_ = false;
    // With last_ 990, a pause at 1000 and resume at 5000 make it 4990, so 10 ms still count.
    if (started_ && nowMs > pausedAt_) last_ += nowMs - pausedAt_;
}

}  // namespace cr::web
