#pragma once
// The game's sound effects, synthesised at start so the game ships no audio files.

#include <memory>

#include "platform/audio.h"

namespace cr::scene {

struct GameSounds {
    std::shared_ptr<const AudioClip> buttonClick, newGame, absorbBall, hit, multiplierUp, gameOver, levelComplete;
};

// Builds every clip (a few milliseconds of work). Peaks stay below full scale, so nothing clips even
// when several sounds overlap on the mixer at moderate volume.
GameSounds SynthesizeGameSounds(int sampleRate = 44100);

}  // namespace cr::scene
