/*
 * Passes requests, renders and queries to one mixer, each under the same mutex for the whole call,
 * so a request falls between two renders and never inside one.
 */
#include "platform/sound/mixing_audio.h"

namespace cr {

void MixingAudio::Play(int, const AudioClip& clip, float volume, float pitch) {
    if (clip.samples.empty() || clip.sampleRate <= 0) return;
    const std::uint64_t key = clip.ContentKey();
    auto it = sounds_.find(key);
    // Converted before locking, so a long clip does not hold up Render; the map itself has no
    // lock.
    if (it == sounds_.end()) it = sounds_.emplace(key, MixerSound::FromClip(clip)).first;
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.Play(it->second, volume, pitch);
}

void MixingAudio::PlayMusic(std::shared_ptr<SampleStream> music) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.PlayMusic(std::move(music));
}

void MixingAudio::SetBusLevel(AudioBus bus, float level) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.SetBusLevel(bus, level);
}

void MixingAudio::Render(float* out, std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.Render(out, count);
}

MixerStats MixingAudio::Stats() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Copied while locked, since Mixer returns a reference that Render keeps changing.
    return mixer_.Stats();
}

int MixingAudio::VoicesPlaying() {
    std::lock_guard<std::mutex> lock(mutex_);
    return mixer_.VoicesPlaying();
}

}  // namespace cr
