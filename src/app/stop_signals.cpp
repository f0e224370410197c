/*
 * Turns the first SIGTERM or SIGINT into a flag that the run polls through Asked, and lets a
 * further one take its default effect.
 */
#include "app/stop_signals.h"

#include <csignal>

namespace cr::app {
namespace {

volatile std::sig_atomic_t g_stopAsked = 0;

extern "C" void OnStopSignal(int sig) {
    if (g_stopAsked) {
        // The default action must be back before the raise, or this handler would run again.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_stopAsked = 1;
}

}  // namespace

StopSignals::StopSignals() {
    g_stopAsked = 0;
    term_ = std::signal(SIGTERM, OnStopSignal);
    int_ = std::signal(SIGINT, OnStopSignal);
}

StopSignals::~StopSignals() {
    std::signal(SIGTERM, term_);
    std::signal(SIGINT, int_);
}

bool StopSignals::Asked() { return g_stopAsked != 0; }

}  // namespace cr::app
