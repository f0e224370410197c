#pragma once
// A track played in a loop, synthesised while it plays: nothing is made ahead, so the game starts as
// fast as without music, and the loop is seamless by construction (notes that ring past the end go on
// over the start of the next time round, as they would in a band). Every note's sound depends only on
// the note, so each time round is the same, sample for sample.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "scene/music_track.h"
#include "scene/synth.h"

namespace cr::scene {

class MusicStream final : public SampleStream {
public:
    explicit MusicStream(std::shared_ptr<const MusicTrack> track, int rate = 48000);

    void Render(float* out, std::size_t count) override;
    std::string_view Name() const override { return track_->name; }

    std::size_t VoicesSounding() const { return voices_.size(); }

private:
    struct Voice {
        Instrument instrument;
        float hz, velocity;
        std::int64_t age = 0, length;
        synth::Oscillator osc[3];
        std::uint32_t step[3] = {};
        float env = 0;        // the main envelope
        float aux = 0;        // an instrument's second envelope (pitch or filter)
        float share = 0;      // a filter's share per sample, where it moves
        bool released = false;
        synth::LowPass lp1, lp2;
        synth::HighPass hp1, hp2;
        synth::Noise noise{1};
    };
    void Start(const MusicNote& note, std::size_t index);
    // Adds `count` samples of the voice; false once it has died away.
    bool Sound(Voice& v, float* out, std::size_t count);

    std::shared_ptr<const MusicTrack> track_;
    std::int64_t position_ = 0;  // in the loop
    std::size_t next_ = 0;       // the next note to start
    std::vector<Voice> voices_;
    // Per-rate constants of the instruments, worked out once.
    struct Constants;
    std::shared_ptr<const Constants> k_;
};

}  // namespace cr::scene
