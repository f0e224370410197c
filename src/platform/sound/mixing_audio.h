#pragma once
// The output every sounding backend shares: the game's requests go into our own mixer, and the backend
// takes the mix from Render, on its sound thread (the window build), once a frame into a buffer queue
// (the browser) or a file (headless). A lock keeps the two sides apart; the game's side converts each
// clip once, outside it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/audio.h"
#include "platform/sound/mixer.h"

namespace cr {

class MixingAudio final : public AudioOutput {
public:
    void Play(int channel, const AudioClip& clip, float volume, float pitch) override;
    void PlayMusic(std::shared_ptr<SampleStream> music) override;
    void SetBusLevel(AudioBus bus, float level) override;

    // The next `count` samples of the mix, at Mixer::RATE. Any thread.
    void Render(float* out, std::size_t count);

    MixerStats Stats();
    int VoicesPlaying();
    // Clips converted for the mixer so far: each sound is converted once.
    std::size_t SoundsKnown() const { return sounds_.size(); }

private:
    std::mutex mutex_;
    Mixer mixer_;
    // Keyed by the clip's content, so a clip rebuilt at the same address cannot play a stale sound.
    // Game side only.
    std::unordered_map<std::uint64_t, std::shared_ptr<const MixerSound>> sounds_;
};

}  // namespace cr
