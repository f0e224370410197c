#include "fx/audio_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/game_data.h"
#include "game/game_manager.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace cr {

namespace {
// Mixed into the run's seed, so the sounds' draws are not a copy of the game's.
constexpr std::uint32_t VARIATION_SEED = 0x50554E44u;
}  // namespace

void AudioController::Awake() {
    ac = this;
    effectsVolume_ = musicVolume_ = GameData::VOLUME_STEPS;
    variation_.Seed(GetScene().Settings().seed ^ VARIATION_SEED);
    InitAudioSources();
}

// The saved settings are read here rather than at creation, when GameData may not have loaded yet.
void AudioController::Start() {
    if (GameData::gd) {
        isSoundOn = GameData::gd->isSoundOn;
        effectsVolume_ = GameData::gd->effectsVolume;
        musicVolume_ = GameData::gd->musicVolume;
    }
    SetEffectsVolume(effectsVolume_);
    SetMusicVolume(musicVolume_);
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

void AudioController::PlayAbsorbBall() {
    if (absorbScale.empty()) {
        PlayAudio(absorbBall.get(), 1);
        return;
    }
    const int multiplier = GameManager::gm ? GameManager::gm->scoreMultiplier : 1;
    const int step = std::clamp(multiplier - 1, 0, static_cast<int>(absorbScale.size()) - 1);
    PlayAudio(absorbScale[static_cast<std::size_t>(step)].get(), 1);
}

void AudioController::PlayAudio(const AudioClip* clip, float volume) {
    if (!isSoundOn || !clip) return;
    if (makeClips) makeClips();
    // Two draws for every sound played, whatever its clip allows, so the sequence never depends on which.
    const float pitch = variation_.Range(-1.0f, 1.0f);
    const float level = variation_.Range(-1.0f, 1.0f);
    if (AudioSource* source = ass[static_cast<std::size_t>(cas)]) {
        source->pitch = 1.0f + pitch * clip->pitchVariation;
        source->PlayOneShot(*clip, volume * std::pow(10.0f, level * clip->volumeVariationDb / 20.0f));
    }
    cas = (cas + 1) % POOL_SIZE;
}

float AudioController::VolumeLevel(int step) {
    if (step <= 0) return 0;
    const int below = GameData::VOLUME_STEPS - std::min(step, GameData::VOLUME_STEPS);
    return std::pow(10.0f, -VOLUME_STEP_DB * static_cast<float>(below) / 20.0f);
}

void AudioController::SetEffectsVolume(int step) {
    effectsVolume_ = std::clamp(step, 0, GameData::VOLUME_STEPS);
    GetScene().GetServices().audio->SetBusLevel(AudioBus::Effects, VolumeLevel(effectsVolume_));
}

void AudioController::SetMusicVolume(int step) {
    musicVolume_ = std::clamp(step, 0, GameData::VOLUME_STEPS);
    GetScene().GetServices().audio->SetBusLevel(AudioBus::Music, VolumeLevel(musicVolume_));
}

}  // namespace cr
