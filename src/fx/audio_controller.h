#pragma once
// The game's short sound effects, played through a pool of sources handed out in strict turn so that
// several sounds can overlap: the eleventh sound in a row goes to the source of the first. Each play
// varies a little in pitch and level, as much as its clip allows, from a generator of its own (seeded
// from the run's seed), so repeats do not sound mechanical and a replay sounds the same, while the
// game's own random draws stay exactly as they are. Also sets the levels of the effects and the music
// from the player's volume settings.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/random.h"

namespace cr {

class AudioSource;

class AudioController : public Component {
public:
    static inline AudioController* ac = nullptr;

    static constexpr int POOL_SIZE = 10;
    static constexpr float BUTTON_VOLUME = 0.2f;  // clicks are asked for at a fifth of the others' volume
    // Each volume step below the top is this much quieter.
    static constexpr float VOLUME_STEP_DB = 6;

    // Sounds play only while true. True from creation; the saved setting takes over on the first frame.
    bool isSoundOn = true;

    // ---- scene configuration
    std::shared_ptr<const AudioClip> buttonClick;
    std::shared_ptr<const AudioClip> newGame;
    std::shared_ptr<const AudioClip> absorbBall;
    std::shared_ptr<const AudioClip> hit;
    std::shared_ptr<const AudioClip> multiplierUp;
    std::shared_ptr<const AudioClip> gameOver;
    std::shared_ptr<const AudioClip> levelComplete;
    // The absorb sound a step of a rising scale higher for each step of the score multiplier (entry 0
    // at multiplier 1; the top entry holds beyond). Empty: absorbBall at every multiplier.
    std::vector<std::shared_ptr<const AudioClip>> absorbScale;
    // Makes every clip not made yet (the scene makes them a frame at a time after the first frame); called
    // before a sound plays, so one asked for before its clip's turn still plays whole. May be empty.
    std::function<void()> makeClips;
    // Entry 0 of the pool; the other nine are copies of its settings on child objects of the controller.
    AudioSource* orgAS = nullptr;

    // ---- the pool, built at creation
    std::array<AudioSource*, POOL_SIZE> ass{};
    int cas = 0;  // the source that plays the next sound

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlayButtonPressed() { PlayAudio(buttonClick.get(), BUTTON_VOLUME); }
    void PlayNewGame() { PlayAudio(newGame.get(), 1); }
    void PlayRetryGame() { PlayAudio(newGame.get(), 1); }
    // A step of the scale higher with every step of the multiplier, so the player hears the combo build.
    void PlayAbsorbBall();
    void PlayHit() { PlayAudio(hit.get(), 1); }
    void PlayMultiplierUp() { PlayAudio(multiplierUp.get(), 1); }
    void PlayGameOver() { PlayAudio(gameOver.get(), 1); }
    void PlayLevelComplete() { PlayAudio(levelComplete.get(), 1); }

    // Plays the clip on the next source at a scale of that source's volume (0..1). With sound off or
    // without a clip nothing happens and the turn does not move.
    void PlayAudio(const AudioClip* clip, float volume);
    // Takes effect at once; sounds already playing go on.
    void TurnSoundOn(bool on) { isSoundOn = on; }
    bool IsSoundOn() const { return isSoundOn; }

    // The volume steps of the effects and the music (0..GameData::VOLUME_STEPS); take effect at once.
    void SetEffectsVolume(int step);
    void SetMusicVolume(int step);
    int EffectsVolume() const { return effectsVolume_; }
    int MusicVolume() const { return musicVolume_; }
    // The level of a volume step: the top step is 1, each below VOLUME_STEP_DB quieter, 0 is silent.
    static float VolumeLevel(int step);

private:
    void InitAudioSources();

    int effectsVolume_, musicVolume_;
    Random variation_;  // the sounds' own chance, never the game's
};

}  // namespace cr
