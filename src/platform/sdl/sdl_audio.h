#pragma once
// Sound on the desktop: SDL's audio device pulls the mix from our own mixer on SDL's sound thread
// (48 kHz mono floats; SDL converts for the device). Without a sound device the game runs on, silent,
// after saying so once.

#include <SDL.h>

#include "platform/sound/mixing_audio.h"

namespace cr::sdl {

class SdlAudio final : public AudioOutput {
public:
    // About 10 ms a period: the delay between a sound asked for and heard.
    static constexpr int PERIOD_SAMPLES = 512;

    ~SdlAudio() override { Close(); }

    // Opens the sound device (SDL must be initialised). Failure is not an error: one log line, then silence.
    void Open();
    void Close();
    bool IsOpen() const { return device_ != 0; }
    // Stops the sound thread while the game is in the background, and lets it run again.
    void Suspend(bool suspended);

    void Play(int channel, const AudioClip& clip, float volume, float pitch) override;
    void PlayMusic(std::shared_ptr<SampleStream> music) override;
    void SetBusLevel(AudioBus bus, float level) override;

    MixingAudio& Mix() { return mix_; }

private:
    static void Pull(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    MixingAudio mix_;
};

}  // namespace cr::sdl
