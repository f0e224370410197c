#pragma once
// Sound in the browser: our own mixer, as on the desktop, and the page's WebAudio only to hear it.
// Every frame the mix is rendered a little ahead of the page's clock, in short buffers queued back to
// back at exact times (no script-processor node, no worklet: neither is needed for a queue). Browsers
// let a page make sound only after the player has touched it, so the audio context is made (or woken)
// by the first touch, click or key; an effect asked for before that is not played, and the music starts
// from its beginning once the sound is awake.

#include <cstddef>
#include <vector>

#include "platform/sound/mixing_audio.h"

namespace cr::web {

class WebAudio final : public AudioOutput {
public:
    // How far ahead of the page's clock the mix is queued: what covers a late frame.
    static constexpr double LEAD_SECONDS = 0.1;
    static constexpr std::size_t BUFFER_SAMPLES = 1024;

    // Installs the page's unlock handlers. Once per page.
    void Attach();
    // Stops time for the sounds while the tab is hidden, and lets it run again.
    void Suspend(bool suspended);
    // Queues the mix up to the lead ahead of the page's clock. Once a frame.
    void Pump();

    void Play(int channel, const AudioClip& clip, float volume, float pitch) override;
    void PlayMusic(std::shared_ptr<SampleStream> music) override;
    void SetBusLevel(AudioBus bus, float level) override;

    // Effects the mixer started (or merged) since the sound woke.
    std::size_t Played() const { return played_; }
    // Buffers of the mix handed to the page.
    std::size_t BuffersQueued() const { return queued_; }

private:
    bool attached_ = false;
    MixingAudio mix_;
    std::vector<float> buffer_ = std::vector<float>(BUFFER_SAMPLES);
    std::size_t played_ = 0;
    std::size_t queued_ = 0;
};

}  // namespace cr::web
