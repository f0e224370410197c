/*
 * Awake takes the channel from the scene; a PlayOneShot before it would pass channel -1.
 */
#include "platform/audio_source.h"

#include "platform/scene.h"

namespace cr {

void AudioSource::Awake() { channel_ = GetScene().AllocateAudioChannel(); }

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    GetScene().GetServices().audio->Play(channel_, clip, volume * volumeScale, pitch);
}

}  // namespace cr
