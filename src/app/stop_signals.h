#pragma once
// SIGTERM and SIGINT ask a run to stop instead of killing it: the frame under way ends (so a save it
// started is finished), the summary is written and the program exits 0. A second signal ends the
// program at once, for a run that does not come round to checking.

namespace cr::app {

// Installs the handlers for its lifetime; the previous ones come back when it goes.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a signal has asked the run to stop since the handlers were installed.
    static bool Asked();

private:
    void (*term_)(int);
    void (*int_)(int);
};

}  // namespace cr::app
