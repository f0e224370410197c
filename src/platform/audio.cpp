/*
 * Folds rate, gain, sample count and samples into one 64-bit hash; the pitch and volume variations
 * stay out.
 */
#include "platform/audio.h"

#include <cstring>

namespace cr {

std::uint64_t AudioClip::ContentKey() const {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<std::uint64_t>(sampleRate));
    std::uint32_t gainBits = 0;
    std::memcpy(&gainBits, &gain, sizeof gainBits);
    mix(gainBits);
    mix(samples.size());
    for (std::int16_t s : samples) {
        // The unsigned cast stops sign extension: -1 enters as 0xFFFF, leaving the upper 48 bits
        // alone.
        h ^= static_cast<std::uint16_t>(s);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace cr
