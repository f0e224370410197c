#pragma once
// Frame time for the window backend. The clock is a seam: the game reads SDL's performance counter,
// tests drive a clock by hand so a pause of many seconds costs them none.

#include <cstdint>

namespace cr::sdl {

class TickSource {
public:
    virtual ~TickSource() = default;
    virtual std::uint64_t Ticks() = 0;
    virtual std::uint64_t TicksPerSecond() = 0;
};

// SDL_GetPerformanceCounter: the finest clock SDL has.
class PerformanceTicks final : public TickSource {
public:
    std::uint64_t Ticks() override;
    std::uint64_t TicksPerSecond() override;
};

// Seconds between frames, less any time spent in the background: a game sent away for an hour comes
// back on the frame it left, as a phone app does.
class FrameClock {
public:
    // The first frame has nothing before it to measure from, so it reports a nominal frame.
    static constexpr float FIRST_FRAME = 1.0f / 60.0f;

    explicit FrameClock(TickSource& ticks) : ticks_(&ticks) {}

    // Seconds since the previous call, background time excluded.
    float NextFrame();
    // Stops the clock; calls while stopped are ignored.
    void Pause();
    // Starts the clock again; the stopped stretch never reaches a frame.
    void Resume();
    bool Paused() const { return paused_; }

private:
    TickSource* ticks_;
    bool started_ = false;
    bool paused_ = false;
    std::uint64_t last_ = 0;      // ticks at the previous frame, moved on by every pause
    std::uint64_t pausedAt_ = 0;
};

}  // namespace cr::sdl
