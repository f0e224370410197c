#include "fx/audio_controller.h"

#include <string>

#include "game/game_data.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace cr {

void AudioController::Awake() {
    ac = this;
    InitAudioSources();
}

// The saved setting is read here rather than at creation, when GameData may not have loaded yet.
void AudioController::Start() {
    if (GameData::gd) isSoundOn = GameData::gd->isSoundOn;
}

void AudioController::OnDestroy() {
    if (ac == this) ac = nullptr;
}

// Entry 0 is orgAS itself; the nine others are new child objects with a source set up like it.
void AudioController::InitAudioSources() {
    if (!orgAS) {
        log::Line("AudioController: no sound source to copy, sounds stay silent");
        return;
    }
    ass[0] = orgAS;
    const std::string name = orgAS->Object().Name();
    for (int i = 1; i < POOL_SIZE; ++i) {
        GameObject& copy = GetScene().CreateObject(name + " " + std::to_string(i), &Object());
        AudioSource& source = copy.AddComponent<AudioSource>();
        source.volume = orgAS->volume;
        ass[static_cast<std::size_t>(i)] = &source;
    }
}

void AudioController::PlayAudio(const AudioClip* clip, float volume) {
    if (!isSoundOn || !clip) return;
    if (AudioSource* source = ass[static_cast<std::size_t>(cas)]) source->PlayOneShot(*clip, volume);
    cas = (cas + 1) % POOL_SIZE;
}

}  // namespace cr
