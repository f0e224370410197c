#include "scene/music_stream.h"

#include <algorithm>
#include <cmath>

namespace cr::scene {

using namespace synth;

struct MusicStream::Constants {
    explicit Constants(int rate)
        : perHz(4294967296.0f / static_cast<float>(rate)),
          padAttack(1.0f / (0.9f * static_cast<float>(rate))),
          padRelease(DecayFactor(0.7, rate)),
          padLow(OnePoleShare(1800, rate)),
          keysRing(DecayFactor(1.1, rate)),
          keysBright(DecayFactor(0.25, rate)),
          keysRelease(DecayFactor(0.12, rate)),
          keysAttack(1.0f / (0.003f * static_cast<float>(rate))),
          pluckRing(DecayFactor(0.3, rate)),
          pluckRelease(DecayFactor(0.05, rate)),
          pluckClose(DecayFactor(0.12, rate)),
          bassAttack(1.0f / (0.004f * static_cast<float>(rate))),
          bassSettle(DecayFactor(0.25, rate)),
          bassRelease(DecayFactor(0.04, rate)),
          bassLow(OnePoleShare(1000, rate)),
          kickDrop(DecayFactor(0.035, rate)),
          kickRing(DecayFactor(0.22, rate)),
          kickClick(DecayFactor(0.002, rate)),
          kickHigh(OnePoleShare(2000, rate)),
          snareRing(DecayFactor(0.1, rate)),
          snareTone(DecayFactor(0.045, rate)),
          snareHigh(OnePoleShare(1000, rate)),
          snareLow(OnePoleShare(6000, rate)),
          hatRing(DecayFactor(0.03, rate)),
          hatHigh(OnePoleShare(6500, rate)),
          hatTop(OnePoleShare(10000, rate)),
          detune{std::pow(2.0f, -7.0f / 1200.0f), 1.0f, std::pow(2.0f, 7.0f / 1200.0f)},
          rate(rate) {}

    const float perHz;
    const float padAttack, padRelease, padLow;
    const float keysRing, keysBright, keysRelease, keysAttack;
    const float pluckRing, pluckRelease, pluckClose;
    const float bassAttack, bassSettle, bassRelease, bassLow;
    const float kickDrop, kickRing, kickClick, kickHigh;
    const float snareRing, snareTone, snareHigh, snareLow;
    const float hatRing, hatHigh, hatTop;
    const float detune[3];
    const int rate;
    // A warm voice (soft upper harmonics) and a bright one (nearly a saw) for the pads, bass and plucks.
    static constexpr float WARM[] = {1, 0.35f, 0.18f, 0.1f, 0.06f, 0.035f, 0.02f, 0.012f};
    static constexpr float BRIGHT[] = {1, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f, 0.14f, 0.12f, 0.11f, 0.1f};
    const Wavetable warm{WARM};
    const Wavetable bright{BRIGHT};
};

namespace {

constexpr float SILENT = 1e-3f;  // -60 dB from its start, and the music is far below the effects: gone

}  // namespace

MusicStream::MusicStream(std::shared_ptr<const MusicTrack> track, int rate) : track_(std::move(track)) {
    // The constants are the same for every stream at a rate: made once, on the game's side, before any
    // sound thread asks for samples.
    static const std::shared_ptr<const Constants> common = std::make_shared<const Constants>(48000);
    k_ = rate == common->rate ? common : std::make_shared<const Constants>(rate);
    voices_.reserve(64);
    SineTable::Get();
}

void MusicStream::Start(const MusicNote& note, std::size_t index) {
    Voice v{.instrument = note.instrument, .hz = note.hz, .velocity = note.velocity, .length = note.length};
    // Noise from the note's own seed: the same hit every time round.
    v.noise = Noise(0x2545F491u + static_cast<std::uint32_t>(index) * 2654435761u);
    for (int i = 0; i < 3; ++i) {
        const float ratio = note.instrument == Instrument::Pad ? k_->detune[i] : static_cast<float>(i + 1);
        v.step[i] = static_cast<std::uint32_t>(note.hz * ratio * k_->perHz);
        // The pad's three voices start apart, so their sum does not begin as one loud peak.
        v.osc[i].phase = note.instrument == Instrument::Pad ? static_cast<std::uint32_t>(i) * 0x55555555u : 0u;
    }
    v.aux = 1;
    if (voices_.size() < 96) voices_.push_back(v);
}

namespace {

// The loop every voice runs, its instrument's sample made by `next`: the switch between instruments
// is outside it, so each instrument's loop is a tight one.
template <typename Voice, typename Next>
bool Run(Voice& v, float* out, std::size_t count, bool held, Next next) {
    for (std::size_t i = 0; i < count; ++i, ++v.age) {
        if (!v.released && v.age >= v.length) v.released = true;
        out[i] += v.velocity * next();
        const bool ringing = v.env > SILENT || (held && !v.released);
        if (!ringing && v.age > 64) return false;
    }
    return true;
}

}  // namespace

bool MusicStream::Sound(Voice& v, float* out, std::size_t count) {
    const Constants& k = *k_;
    const SineTable& sine = SineTable::Get();
    switch (v.instrument) {
        case Instrument::Pad:
            // Held notes swell in slowly, so a pad is alive from its start even while still quiet.
            return Run(v, out, count, true, [&] {
                if (!v.released) v.env = std::min(1.0f, v.env + k.padAttack);
                else v.env *= k.padRelease;
                float sum = 0;
                for (int o = 0; o < 3; ++o) {
                    sum += k.warm(v.osc[o].phase);
                    v.osc[o].phase += v.step[o];
                }
                return v.env * v.lp2.Next(v.lp1.Next(sum * (1.0f / 3.0f), k.padLow), k.padLow);
            });
        case Instrument::Keys:
            if (v.age == 0) v.env = 1;
            return Run(v, out, count, false, [&] {
                const float rise = std::min(1.0f, static_cast<float>(v.age) * k.keysAttack);
                const float s = rise * (v.env * sine(v.osc[0].phase) +
                                        v.aux * (0.3f * sine(v.osc[1].phase) + 0.08f * sine(v.osc[2].phase)));
                for (int o = 0; o < 3; ++o) v.osc[o].phase += v.step[o];
                v.env *= v.released ? k.keysRelease : k.keysRing;
                v.aux *= v.released ? k.keysRelease : k.keysBright;
                return s;
            });
        case Instrument::Pluck:
            if (v.age == 0) v.env = 1;
            return Run(v, out, count, false, [&] {
                // The tone closes from bright to dull as it rings.
                if (v.age % 32 == 0) v.share = OnePoleShare(500.0 + 4500.0 * v.aux, k.rate);
                v.aux *= k.pluckClose;
                const float raw = k.bright(v.osc[0].phase);
                v.osc[0].phase += v.step[0];
                const float s = v.env * v.lp2.Next(v.lp1.Next(raw, v.share), v.share);
                v.env *= v.released ? k.pluckRelease : k.pluckRing;
                return s;
            });
        case Instrument::Bass:
            return Run(v, out, count, false, [&] {
                const float rise = std::min(1.0f, static_cast<float>(v.age) * k.bassAttack);
                if (!v.released) v.env = 0.65f + 0.35f * v.aux, v.aux *= k.bassSettle;
                else v.env *= k.bassRelease;
                const float raw = 0.6f * k.warm(v.osc[0].phase) + 0.5f * sine(v.osc[0].phase);
                v.osc[0].phase += v.step[0];
                return rise * v.env * v.lp1.Next(raw, k.bassLow);
            });
        case Instrument::Kick:
            if (v.age == 0) v.env = 1, v.share = 0.15f;
            return Run(v, out, count, false, [&] {
                const float hz = 45.0f + 105.0f * v.aux;
                v.aux *= k.kickDrop;
                const float rise = std::min(1.0f, static_cast<float>(v.age) / 24.0f);
                const float body = v.osc[0].Next(static_cast<std::uint32_t>(hz * k.perHz));
                // A touch of click on the beat, so it is heard where the speaker has no low end.
                const float click = v.lp1.Next(v.hp1.Next(v.noise.Next(), k.kickHigh), k.hatTop) * v.share;
                v.share *= k.kickClick;
                const float s = rise * v.env * body + click;
                v.env *= k.kickRing;
                return s;
            });
        case Instrument::Snare:
            if (v.age == 0) v.env = 1;
            return Run(v, out, count, false, [&] {
                float n = v.hp2.Next(v.hp1.Next(v.noise.Next(), k.snareHigh), k.snareHigh);
                n = v.lp2.Next(v.lp1.Next(n, k.snareLow), k.snareLow);
                const float s = v.env * n + 0.4f * v.aux * v.osc[0].Next(static_cast<std::uint32_t>(185.0f * k.perHz));
                v.env *= k.snareRing;
                v.aux *= k.snareTone;
                return s;
            });
        case Instrument::Hat:
            if (v.age == 0) v.env = 1;
            return Run(v, out, count, false, [&] {
                // Bright, not brittle: the very top is rounded off.
                const float n = v.hp2.Next(v.hp1.Next(v.noise.Next(), k.hatHigh), k.hatHigh);
                const float s = v.env * v.lp2.Next(v.lp1.Next(n, k.hatTop), k.hatTop);
                v.env *= k.hatRing;
                return s;
            });
    }
    return false;
}

void MusicStream::Render(float* out, std::size_t count) {
    std::fill_n(out, count, 0.0f);
    const std::vector<MusicNote>& notes = track_->notes;
    const std::int64_t loop = track_->loopSamples;
    if (loop <= 0) return;
    std::size_t done = 0;
    while (done < count) {
        while (next_ < notes.size() && notes[next_].start <= position_) {
            Start(notes[next_], next_);
            ++next_;
        }
        // Up to the next note or the end of the loop, whichever is first.
        std::int64_t until = loop;
        if (next_ < notes.size()) until = std::min(until, notes[next_].start);
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(until - position_, static_cast<std::int64_t>(count - done)));
        // Kept in the order they started, so the sum is made the same way every time round.
        std::size_t kept = 0;
        for (std::size_t v = 0; v < voices_.size(); ++v)
            if (Sound(voices_[v], out + done, n)) voices_[kept++] = voices_[v];
        voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(kept), voices_.end());
        done += n;
        position_ += static_cast<std::int64_t>(n);
        if (position_ >= loop) {
            position_ = 0;
            next_ = 0;
        }
    }
}

}  // namespace cr::scene
