#include "services/local_clock.h"

#include <chrono>

#include "platform/scene.h"

namespace cr {

double SystemClock::NowSeconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

double FrameClock::NowSeconds() {
    // From the frame count rather than the summed frame times: a sum of 1/60 s steps drifts with rounding.
    return start_ + static_cast<double>(scene_.GetTime().frameCount) * FRAME_SECONDS;
}

}  // namespace cr
