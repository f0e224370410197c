#pragma once
// The game's sound effects, synthesised at start so the game ships no audio files. Every clip is set
// to the same loudness (momentary, K-weighted: how loud a player hears it), so no sound stands out or
// hides; the click, which is asked for at a fifth of the volume of the others, carries five times the
// level to match them at the ear.

#include <memory>
#include <vector>

#include "platform/audio.h"

namespace cr::scene {

struct GameSounds {
    std::shared_ptr<const AudioClip> buttonClick, newGame, absorbBall, hit, multiplierUp, gameOver, levelComplete;
    // The absorb sound on each step of a rising scale, one step per step of the score multiplier;
    // entry 0 is absorbBall.
    std::vector<std::shared_ptr<const AudioClip>> absorbScale;
};

// Each clip at volume 1 (the click at its own volume) measures this loud on the effects bus, LUFS.
inline constexpr double EFFECT_LOUDNESS = -12.0;
// The scale the absorb sound climbs: A minor pentatonic from A4 over two octaves, the key of the music.
inline constexpr int ABSORB_SCALE[] = {0, 3, 5, 7, 10, 12, 15, 17, 19, 22, 24};
inline constexpr int ABSORB_ROOT = 69;  // A4

// Every clip, made now (about ten milliseconds of work).
GameSounds SynthesizeGameSounds(int sampleRate = 48000);

// The same clips, made a few at a time so that start-up does not wait for them: every clip exists, with
// its name, from the start, and is silent (no samples) until MakeNext has made it in its place. The two
// a player can ask for in the first moments, the click and the new game, are made first.
class GameSoundMaker {
public:
    explicit GameSoundMaker(int sampleRate = 48000);
    const GameSounds& Sounds() const { return sounds_; }
    // Makes the next clip (a millisecond or two); false once all are made.
    bool MakeNext();
    bool Done() const { return next_ >= pending_.size(); }

private:
    struct Pending {
        std::shared_ptr<AudioClip> clip;
        std::shared_ptr<const AudioClip> (*make)(int rate, int step);
        int step;
    };
    int rate_;
    GameSounds sounds_;
    std::vector<Pending> pending_;
    std::size_t next_ = 0;
};

}  // namespace cr::scene
