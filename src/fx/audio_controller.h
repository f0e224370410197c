#pragma once
// The game's short sound effects, played through a pool of sources handed out in strict turn so that
// several sounds can overlap: the eleventh sound in a row goes to the source of the first.

#include <array>
#include <memory>

#include "platform/audio.h"
#include "platform/component.h"

namespace cr {

class AudioSource;

class AudioController : public Component {
public:
    static inline AudioController* ac = nullptr;

    static constexpr int POOL_SIZE = 10;
    static constexpr float BUTTON_VOLUME = 0.2f;  // clicks sit well below the game's own sounds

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
    void PlayAbsorbBall() { PlayAudio(absorbBall.get(), 1); }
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

private:
    void InitAudioSources();
};

}  // namespace cr
