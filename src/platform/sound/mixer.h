#pragma once
// The game's own mixer, the same on every platform: the window build's sound thread, the browser's
// buffer queue and the headless recording all take their samples from here. Effects and music mix on
// two buses; the effects bus leaves headroom for sounds that meet, the music ducks under the effects,
// and a look-ahead limiter keeps the sum below full scale. Mono, at RATE.
//
// Not thread-safe: whoever feeds a sound thread from it keeps the game's calls and Render apart
// (MixingAudio does).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/sound/limiter.h"

namespace cr {

// A clip as the mixer plays it: floats at the clip's own rate, with the clip's level applied.
struct MixerSound {
    std::vector<float> samples;
    int rate = 48000;
    std::uint64_t key = 0;  // AudioClip::ContentKey: two plays of the same sound share it

    static std::shared_ptr<const MixerSound> FromClip(const AudioClip& clip);
};

struct MixerStats {
    std::uint64_t samples = 0;        // rendered so far
    std::uint64_t voicesStarted = 0;
    std::uint64_t merged = 0;         // plays that joined a voice of the same sound instead of stacking
    std::uint64_t stolen = 0;         // voices faded out early to make room
    float lowestLimiterGain = 1;      // 1: the limiter never touched the sound
};

class Mixer {
public:
    static constexpr int RATE = 48000;
    static constexpr int MAX_VOICES = 32;
    // Plays of the same sound starting this close together (several balls hitting at once) are one
    // voice, a little louder, instead of a stack that would only clip.
    static constexpr double MERGE_SECONDS = 0.025;
    // The effects bus sits this far below full scale, so two loud sounds that meet still pass clean.
    static constexpr float EFFECTS_HEADROOM_DB = -6;
    // The music's place under the effects; and how far it ducks while they sound.
    static constexpr float MUSIC_BUS_DB = -6;
    static constexpr float DUCK_DB = -7;

    Mixer();

    void Play(std::shared_ptr<const MixerSound> sound, float volume, float pitch);
    void PlayMusic(std::shared_ptr<SampleStream> music);
    void SetBusLevel(AudioBus bus, float level);

    // The next `count` samples of the mix.
    void Render(float* out, std::size_t count);

    const MixerStats& Stats() const { return stats_; }
    int VoicesPlaying() const;
    int MusicStreams() const;
    int Latency() const { return limiter_.Latency(); }

private:
    static constexpr std::size_t BLOCK = 256;
    static constexpr int SLOTS = MAX_VOICES + 8;  // room for the ones fading out

    struct Voice {
        std::shared_ptr<const MixerSound> sound;
        double position = 0;     // in the sound's samples
        double step = 1;         // the sound's samples per output sample
        float pitch = 1;
        float gain = 0, target = 0;
        float loudest = 0;        // the loudest play merged into it
        std::uint64_t start = 0;  // the output sample it began on
        int fadeLeft = -1;        // samples of its fade-out when it was made to give way; -1: none
    };
    struct Stream {
        std::shared_ptr<SampleStream> music;
        float gain = 0;
        float step = 0;  // per sample, up while fading in, down while fading out
    };
    struct Level {
        float value = 1, target = 1;
        void Step(float share);
    };

    Voice* FreeSlot();
    void MixVoice(Voice& v, float* fx, std::size_t count);
    void MixMusic(float* music, std::size_t count);
    void RenderBlock(float* out, std::size_t count);

    std::array<Voice, SLOTS> voices_{};
    std::vector<Stream> streams_;
    Level effects_, musicLevel_;
    float levelShare_;            // per-sample share of the way a level glides
    float duckEnv_ = 0;           // follows the effects bus
    float duckAttack_, duckRelease_;
    PeakLimiter limiter_;
    MixerStats stats_;
    std::array<float, BLOCK> fx_{}, music_{}, scratch_{};
};

}  // namespace cr
