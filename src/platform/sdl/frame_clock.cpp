/*
 * Measures a frame as the ticks since last_, and keeps pauses out by moving last_ forward when the
 * clock resumes.
 */
#include "platform/sdl/frame_clock.h"

#include <SDL.h>

namespace cr::sdl {

std::uint64_t PerformanceTicks::Ticks() { return SDL_GetPerformanceCounter(); }
std::uint64_t PerformanceTicks::TicksPerSecond() { return SDL_GetPerformanceFrequency(); }

float FrameClock::NextFrame() {
    if (paused_) Resume();
    const std::uint64_t now = ticks_->Ticks();
    if (!started_) {
        started_ = true;
        last_ = now;
        return FIRST_FRAME;
    }
    const std::uint64_t elapsed = now > last_ ? now - last_ : 0;
    last_ = now;
    return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(ticks_->TicksPerSecond()));
}

void FrameClock::Pause() {
    if (paused_) return;
    paused_ = true;
    pausedAt_ = ticks_->Ticks();
}

void FrameClock::Resume() {
    if (!paused_) return;
    paused_ = false;
    const std::uint64_t now = ticks_->Ticks();
    // Frame at tick 100, pause at 130, resume at 1130: last_ becomes 1100, so a frame at 1140
    // reports 40 ticks, 30 before the pause and 10 after.
    if (started_ && now > pausedAt_) last_ += now - pausedAt_;
}

}  // namespace cr::sdl
