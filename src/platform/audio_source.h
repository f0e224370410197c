#pragma once
// A sound source on an object: plays a clip once at a scale of its own volume and at its pitch (a
// playback-rate factor), mixing with what it plays.

#include "platform/audio.h"
#include "platform/component.h"

namespace cr {

class AudioSource : public Component {
public:
    float volume = 1;
    float pitch = 1;

    void Awake() override;
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
    int Channel() const { return channel_; }

private:
    int channel_ = -1;
};

}  // namespace cr
