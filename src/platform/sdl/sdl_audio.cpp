#include "platform/sdl/sdl_audio.h"

#include <string>

#include "platform/log.h"

namespace cr::sdl {

void SdlAudio::Open() {
    if (device_) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Line(std::string("no sound device (") + SDL_GetError() + "); the game plays silently");
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = Mixer::RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = PERIOD_SAMPLES;
    want.callback = &SdlAudio::Pull;
    want.userdata = this;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts our format for the device, so the mix is the same everywhere.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!device_) {
        log::Line(std::string("no sound device (") + SDL_GetError() + "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::Close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void SdlAudio::Suspend(bool suspended) {
    if (device_) SDL_PauseAudioDevice(device_, suspended ? 1 : 0);
}

void SdlAudio::Pull(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->mix_.Render(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
}

// Without a device nothing is asked of the mixer, so nothing waits there for a sound thread.
void SdlAudio::Play(int channel, const AudioClip& clip, float volume, float pitch) {
    if (device_) mix_.Play(channel, clip, volume, pitch);
}

void SdlAudio::PlayMusic(std::shared_ptr<SampleStream> music) {
    if (device_) mix_.PlayMusic(std::move(music));
}

void SdlAudio::SetBusLevel(AudioBus bus, float level) { mix_.SetBusLevel(bus, level); }

}  // namespace cr::sdl
