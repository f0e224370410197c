#pragma once
// The local date-time, as seconds. Ad pacing and the local ad network's delays read it; only
// differences between two readings matter to them, so any fixed origin will do.
//
// Which clock a run uses: the system clock in a window, the frame clock on the headless backend (so a
// seeded headless run is the same every time), a manual clock in tests.

#include <cstdint>

namespace cr {

class Scene;

class LocalClock {
public:
    virtual ~LocalClock() = default;
    // Seconds since the Unix epoch, with a fraction.
    virtual double NowSeconds() = 0;
};

// The machine's wall clock.
class SystemClock final : public LocalClock {
public:
    double NowSeconds() override;
};

// Simulated from the scene's frame count at 1/60 s a frame, starting at a fixed moment.
class FrameClock final : public LocalClock {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    static constexpr double DEFAULT_START = 1704067200.0;  // 2024-01-01 00:00:00 UTC

    explicit FrameClock(const Scene& scene, double start = DEFAULT_START) : scene_(scene), start_(start) {}
    double NowSeconds() override;

private:
    const Scene& scene_;
    double start_;
};

// Moves only when told to (tests).
class ManualClock final : public LocalClock {
public:
    explicit ManualClock(double start = FrameClock::DEFAULT_START) : now_(start) {}
    double NowSeconds() override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_;
};

}  // namespace cr
