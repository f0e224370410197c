// The game's mixer: one sound alone passes exactly as made (only the bus's headroom applied), plays of
// the same sound at the same moment become one voice, levels glide, the music ducks under the effects
// and fades from one track to the next, and a crowd of sounds makes the oldest give way.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/loudness.h"
#include "platform/sound/mixer.h"

namespace cr {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int RATE = Mixer::RATE;

std::shared_ptr<const MixerSound> Tone(double hz, double seconds, float amplitude, std::uint64_t key) {
    auto s = std::make_shared<MixerSound>();
    s->key = key;
    const auto n = static_cast<std::size_t>(seconds * RATE);
    for (std::size_t i = 0; i < n; ++i) {
        const double fade = std::min(1.0, static_cast<double>(n - i) / 480.0);
        s->samples.push_back(static_cast<float>(amplitude * fade * std::sin(2 * PI * hz * static_cast<double>(i) / RATE)));
    }
    return s;
}

class SineMusic final : public SampleStream {
public:
    SineMusic(double hz, float amplitude, std::string name) : hz_(hz), amplitude_(amplitude), name_(std::move(name)) {}
    void Render(float* out, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i, ++n_) out[i] = amplitude_ * static_cast<float>(std::sin(2 * PI * hz_ * static_cast<double>(n_) / RATE));
    }
    std::string_view Name() const override { return name_; }

private:
    double hz_;
    float amplitude_;
    std::string name_;
    std::uint64_t n_ = 0;
};

std::vector<float> Render(Mixer& m, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * RATE));
    // Odd-sized pieces, as a sound thread asks for them.
    for (std::size_t at = 0; at < out.size(); at += 441) m.Render(out.data() + at, std::min<std::size_t>(441, out.size() - at));
    return out;
}

double Rms(const std::vector<float>& v, double from, double to) {
    double sum = 0;
    const auto a = static_cast<std::size_t>(from * RATE), b = static_cast<std::size_t>(to * RATE);
    for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(v[i]) * v[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

double LargestStep(const std::vector<float>& v) {
    double step = 0;
    for (std::size_t i = 1; i < v.size(); ++i) step = std::max(step, static_cast<double>(std::fabs(v[i] - v[i - 1])));
    return step;
}

TEST(MixerTest, ASoundAlonePassesAsMadeWithTheBusHeadroomOnly) {
    Mixer m;
    const auto sound = Tone(440, 0.3, 0.9f, 1);
    m.Play(sound, 1, 1);
    const std::vector<float> out = Render(m, 0.5);
    const float headroom = std::pow(10.0f, Mixer::EFFECTS_HEADROOM_DB / 20.0f);
    const auto d = static_cast<std::size_t>(m.Latency());
    for (std::size_t i = 0; i < sound->samples.size(); ++i) ASSERT_FLOAT_EQ(out[i + d], sound->samples[i] * headroom) << i;
    EXPECT_EQ(m.Stats().lowestLimiterGain, 1.0f);
    EXPECT_EQ(m.VoicesPlaying(), 0) << "the voice ends with its sound";
}

TEST(MixerTest, PlaysOfOneSoundAtOneMomentMergeInsteadOfStacking) {
    struct Case {
        const char* name;
        double apart;      // seconds between the plays
        bool otherSound;   // the second and later plays are a different sound
        float pitch;       // of the later plays
        int plays;
        int voices;        // voices started
    };
    const Case cases[] = {
        {"four on one frame", 0, false, 1, 4, 1},
        {"two 10 ms apart", 0.010, false, 1, 2, 1},
        {"small pitch variation", 0, false, 1.04f, 3, 1},
        {"two 40 ms apart", 0.040, false, 1, 2, 2},
        {"two sounds on one frame", 0, true, 1, 2, 2},
        {"a step of a scale apart", 0, false, 1.19f, 2, 2},
    };
    const auto a = Tone(300, 0.4, 0.8f, 7), b = Tone(500, 0.4, 0.8f, 8);
    Mixer single;
    single.Play(a, 1, 1);
    const double alone = loudness::SamplePeak(Render(single, 0.6).data(), static_cast<std::size_t>(0.6 * RATE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer m;
        std::vector<float> out;
        for (int i = 0; i < c.plays; ++i) {
            m.Play(i > 0 && c.otherSound ? b : a, 1, i > 0 ? c.pitch : 1.0f);
            if (c.apart > 0) {
                const std::vector<float> part = Render(m, c.apart);
                out.insert(out.end(), part.begin(), part.end());
            }
        }
        const std::vector<float> rest = Render(m, 0.6);
        out.insert(out.end(), rest.begin(), rest.end());
        EXPECT_EQ(m.Stats().voicesStarted, static_cast<std::uint64_t>(c.voices));
        EXPECT_EQ(m.Stats().merged, static_cast<std::uint64_t>(c.plays - c.voices));
        if (c.voices == 1) {
            // Louder as more sounds are, but never past 3 dB over one, however many joined.
            const double peak = loudness::SamplePeak(out.data(), out.size());
            EXPECT_GT(peak, alone * 1.05);
            EXPECT_LE(peak, alone * 1.4143);
        }
    }
}

TEST(MixerTest, BusLevelsGlideAndAZeroLevelIsSilence) {
    Mixer m;
    m.SetBusLevel(AudioBus::Effects, 0);
    m.SetBusLevel(AudioBus::Music, 0);
    m.PlayMusic(std::make_shared<SineMusic>(200, 0.5f, "a"));
    Render(m, 0.3);  // the levels have glided to nothing
    m.Play(Tone(440, 0.3, 0.9f, 1), 1, 1);
    for (float v : Render(m, 0.4)) ASSERT_EQ(v, 0.0f);

    // Turned up in one step, the music rises over a few hundredths of a second, without a click.
    m.SetBusLevel(AudioBus::Music, 1);
    const std::vector<float> up = Render(m, 0.3);
    EXPECT_LT(Rms(up, 0.0, 0.005), Rms(up, 0.2, 0.3) * 0.5);
    EXPECT_LT(LargestStep(up), 0.5 * 2 * PI * 200 / RATE * 1.1);
}

TEST(MixerTest, TheMusicDucksUnderAnEffectAndComesBack) {
    // The same music with and without an effect: what the effect leaves of the music is the difference
    // of the two mixes less the effect alone (nothing here reaches the limiter, so the mix is a sum).
    auto run = [](bool music, bool effect) {
        Mixer m;
        if (music) m.PlayMusic(std::make_shared<SineMusic>(110, 0.4f, "m"));
        Render(m, 0.5);
        if (effect) m.Play(Tone(880, 0.3, 0.9f, 3), 1, 1);
        return Render(m, 1.5);
    };
    const std::vector<float> both = run(true, true), musicOnly = run(true, false), effectOnly = run(false, true);
    std::vector<float> musicUnder(both.size());
    for (std::size_t i = 0; i < both.size(); ++i) musicUnder[i] = both[i] - effectOnly[i];
    const double full = Rms(musicOnly, 0.05, 0.25);
    EXPECT_LT(Rms(musicUnder, 0.05, 0.25), full * std::pow(10.0, -4.0 / 20)) << "ducked by at least 4 dB";
    EXPECT_GT(Rms(musicUnder, 1.3, 1.5), full * std::pow(10.0, -0.5 / 20)) << "back within a second";
}

TEST(MixerTest, AMusicTrackFadesIntoTheNextAndTheOldOneGoes) {
    Mixer m;
    m.PlayMusic(std::make_shared<SineMusic>(220, 0.5f, "one"));
    Render(m, 0.5);
    m.PlayMusic(std::make_shared<SineMusic>(330, 0.5f, "two"));
    EXPECT_EQ(m.MusicStreams(), 2);
    const std::vector<float> out = Render(m, 1.5);
    EXPECT_EQ(m.MusicStreams(), 1);
    EXPECT_LT(LargestStep(out), 2 * 0.5 * 2 * PI * 330 / RATE) << "no click where the tracks meet";
    m.PlayMusic(nullptr);
    Render(m, 1.5);
    EXPECT_EQ(m.MusicStreams(), 0);
    for (float v : Render(m, 0.1)) ASSERT_EQ(v, 0.0f);
}

TEST(MixerTest, WithEveryVoiceBusyTheOldestGivesWayWithoutAClick) {
    Mixer m;
    for (int i = 0; i < Mixer::MAX_VOICES + 8; ++i) {
        m.Play(Tone(200 + 10 * i, 2.0, 0.05f, static_cast<std::uint64_t>(100 + i)), 1, 1);
        Render(m, 0.03);  // apart, so none merge
    }
    EXPECT_EQ(m.Stats().voicesStarted, static_cast<std::uint64_t>(Mixer::MAX_VOICES + 8));
    EXPECT_EQ(m.Stats().stolen, 8u);
    const std::vector<float> out = Render(m, 0.2);
    EXPECT_EQ(m.VoicesPlaying(), Mixer::MAX_VOICES);
    EXPECT_LT(LargestStep(out), 0.25) << "the voices that gave way faded out";
}

}  // namespace
}  // namespace cr
