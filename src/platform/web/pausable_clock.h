#pragma once
// Seconds between frames from the page's millisecond clock, less any time the tab spent hidden: a game
// sent away for an hour comes back on the frame it left, as a phone app does.

namespace cr::web {

class PausableClock {
public:
    // The first frame has nothing before it to measure from, so it reports a nominal frame.
    static constexpr float FIRST_FRAME = 1.0f / 60.0f;

    // Seconds since the previous call at `nowMs`, hidden time excluded; resumes a paused clock.
    float NextFrame(double nowMs);
    // Stops the clock at `nowMs`; calls while stopped are ignored.
    void Pause(double nowMs);
    // Starts it again; the stopped stretch never reaches a frame.
    void Resume(double nowMs);
    bool Paused() const { return paused_; }

private:
    bool started_ = false;
    bool paused_ = false;
    double last_ = 0;      // ms at the previous frame, moved on by every pause
    double pausedAt_ = 0;
};

}  // namespace cr::web
