#pragma once
// Sound through SDL_mixer. An engine channel is a name, not a voice: every clip gets a free mixer
// channel of its own, so a new clip on a busy engine channel mixes with the one still sounding.
// Without a sound device the game runs on, silent, after saying so once.

#include <cstdint>
#include <unordered_map>

#include "platform/audio.h"
#include "platform/sdl/sdl_handles.h"

namespace cr::sdl {

class MixerAudio final : public AudioOutput {
public:
    static constexpr int MIXER_CHANNELS = 32;

    ~MixerAudio() override { Close(); }

    // Opens the sound device (SDL must be initialised). Failure is not an error: one log line, then silence.
    void Open();
    void Close();
    bool IsOpen() const { return open_; }

    void Play(int channel, const AudioClip& clip, float volume) override;

    // Clips converted for the mixer so far: each clip's samples are converted once.
    std::size_t CachedClips() const { return chunks_.size(); }

private:
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    bool open_ = false;
    // Keyed by the clip's content, so a clip rebuilt at the same address cannot play a stale sound.
    std::unordered_map<std::uint64_t, ChunkPtr> chunks_;
};

}  // namespace cr::sdl
