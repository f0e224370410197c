#pragma once
// A clip's PCM samples wrapped as a WAV file in memory, the form SDL_mixer loads and converts from.

#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace cr::sdl {

// 16-bit mono PCM at the clip's sample rate.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace cr::sdl
