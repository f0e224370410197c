#pragma once
// How many of the canvas's device pixels the page draws. A phone's full device pixel ratio can be more
// than its GPU (or a browser drawing without one) fills sixty times a second; then the page draws fewer
// pixels and the browser stretches them to the same box: the game, its screen size and its input stay
// exactly as they are, only the picture is a little softer. The governor watches the animation frames:
// a stretch of late frames steps the scale down, a long stretch of frames on time tries one step back up
// (a step up that comes late is undone and not tried again). When even the fewest pixels leave the frames
// about as late as every pixel did (the limit is elsewhere, or the display itself is slower than sixty),
// it goes back to every pixel and stops changing. The scale frames were last on time at is kept by the
// page (localStorage) and the next visit starts there, instead of paying for the late frames again.

#include <vector>

namespace cr::web {

struct ResolutionSettings {
    double minScale = 0.5;          // of the full drawing buffer; the backend makes it one CSS pixel
    double targetMs = 1000.0 / 60;  // the frame interval to hold
    int window = 30;                // frames judged together
    double lateFactor = 1.5;        // a frame is late past this many target intervals
    double slowShare = 0.1;         // a window with more late frames than this steps down
    double onTimeShare = 0.02;      // a window with no more than this is on time
    int windowsBeforeUp = 10;       // on-time windows in a row before a step up is tried
    double step = 0.8;              // each step multiplies the scale by this (or divides); frames far
                                    // too late take as many steps at once as their lateness asks for
    double minGain = 0.9;           // a step down must bring the mean interval under this share of before
    int warmupFrames = 60;          // the start's frames (and a tab's first after coming back) count nothing
    int settleFrames = 10;          // nor do the first after a change of size, which pay for the new buffer
    double stallMs = 250;           // longer intervals are stalls (a hidden tab, a debugger), not frames
};

class ResolutionGovernor {
public:
    explicit ResolutionGovernor(ResolutionSettings settings = {});

    // One animation frame came `intervalMs` after the one before. True when the scale changed.
    bool AddFrame(double intervalMs);
    // The next frames are not like the last (the tab was hidden, the canvas changed): judge them afresh.
    void Restart();
    // Starts at the step nearest `scale` (from an earlier visit) instead of every pixel; frames on time
    // there still try a step up after a while. Not counted as a step.
    void StartAt(double scale);
    // The scale worth starting at next time: the one the last window held 60 at (every pixel once the
    // governor has settled), or 0 while no window has been on time.
    double Remembered() const { return remembered_; }

    double Scale() const { return scale_; }
    // The last window judged had its frames on time.
    bool Holding() const { return holding_; }
    // Drawing fewer pixels did not help: the scale no longer changes.
    bool Settled() const { return settled_; }
    int Steps() const { return steps_; }

private:
    void Judge();
    double ScaleOf(int level) const;

    ResolutionSettings s_;
    int level_ = 0;              // steps down from every pixel
    int ceilingLevel_ = 0;       // a step up past this came late once
    int triedUpFrom_ = -1;       // the level a step up left, until the next window has judged it
    double fullMeanMs_ = 0;      // the mean interval of the window that made the first step down
    double scale_ = 1;
    double remembered_ = 0;
    bool holding_ = false;
    bool settled_ = false;
    int warmup_ = 0;
    int onTimeWindows_ = 0;
    int steps_ = 0;
    std::vector<double> frames_;
};

}  // namespace cr::web
