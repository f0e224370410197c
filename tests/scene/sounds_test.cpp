// The game's synthesised effects as a player hears them through the mixer: equally loud, each clean on
// its own, the absorb sound climbing its scale, the hit with a low body and no hiss; and the clips are
// made the same whether all at once or a few at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "fx/audio_controller.h"
#include "platform/sound/loudness.h"
#include "platform/sound/mixer.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "scene/game_sound.h"
#include "scene/sounds.h"
#include "scene/synth.h"

namespace cr::scene {
namespace {

constexpr double PI = 3.14159265358979323846;

std::vector<std::shared_ptr<const AudioClip>> All(const GameSounds& s) {
    std::vector<std::shared_ptr<const AudioClip>> all = {s.buttonClick, s.newGame, s.hit, s.multiplierUp, s.gameOver, s.levelComplete};
    all.insert(all.end(), s.absorbScale.begin(), s.absorbScale.end());
    return all;
}

// The volume the game asks each clip at.
float VolumeOf(const GameSounds& s, const AudioClip& c) { return &c == s.buttonClick.get() ? AudioController::BUTTON_VOLUME : 1.0f; }

// One clip alone through the mixer, as the speaker gets it.
std::vector<float> Heard(const AudioClip& clip, float volume, float pitch, MixerStats* stats = nullptr) {
    Mixer m;
    m.Play(MixerSound::FromClip(clip), volume, pitch);
    std::vector<float> out(static_cast<std::size_t>((clip.Seconds() / pitch + 0.2f) * Mixer::RATE));
    m.Render(out.data(), out.size());
    if (stats) *stats = m.Stats();
    return out;
}

double Goertzel(const std::vector<float>& x, std::size_t from, std::size_t to, double hz, int rate) {
    const double w = 2 * PI * hz / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

TEST(GameSounds, EveryClipIsShortDistinctAndStartsAndEndsInSilence) {
    const GameSounds s = SynthesizeGameSounds();
    std::set<std::string> names;
    std::set<std::uint64_t> sounds;
    for (const auto& c : All(s)) {
        ASSERT_TRUE(c);
        SCOPED_TRACE(c->name);
        names.insert(c->name);
        sounds.insert(c->ContentKey());
        EXPECT_EQ(c->sampleRate, Mixer::RATE);
        EXPECT_GT(c->Seconds(), 0.05f);
        EXPECT_LT(c->Seconds(), 2.0f);
        // Full 16-bit precision in the samples; the level is the clip's gain.
        int peak = 0;
        for (std::int16_t v : c->samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 32767 * 8 / 10);
        EXPECT_GT(c->gain, 0.0f);
        EXPECT_LT(std::abs(c->samples.front()), 300);
        EXPECT_LT(std::abs(c->samples.back()), 300);
    }
    EXPECT_EQ(names.size(), 6u + std::size(ABSORB_SCALE));
    EXPECT_EQ(sounds.size(), names.size()) << "no clip is a copy of another";
    EXPECT_EQ(s.absorbBall, s.absorbScale.front());
}

TEST(GameSounds, EverySoundIsAsLoudAsTheOthersAtTheEarTheClickIncluded) {
    const GameSounds s = SynthesizeGameSounds();
    const double target = EFFECT_LOUDNESS + Mixer::EFFECTS_HEADROOM_DB;
    double quietest = 0, loudest = -100;
    for (const auto& c : All(s)) {
        const double l = loudness::MaxMomentary(Heard(*c, VolumeOf(s, *c), 1), Mixer::RATE);
        EXPECT_NEAR(l, target, 1.0) << c->name;
        quietest = std::min(quietest, l);
        loudest = std::max(loudest, l);
    }
    EXPECT_LE(loudest - quietest, 3.0);
}

TEST(GameSounds, AloneEachSoundPassesTheLimiterUntouchedEvenAtItsLoudestVariation) {
    const GameSounds s = SynthesizeGameSounds();
    for (const auto& c : All(s)) {
        const float loudest = VolumeOf(s, *c) * std::pow(10.0f, c->volumeVariationDb / 20.0f);
        for (const float pitch : {1.0f - c->pitchVariation, 1.0f + c->pitchVariation}) {
            MixerStats stats;
            Heard(*c, loudest, pitch, &stats);
            EXPECT_EQ(stats.lowestLimiterGain, 1.0f) << c->name << " at pitch " << pitch;
        }
    }
}

TEST(GameSounds, TheAbsorbSoundClimbsItsScaleOneNoteAStep) {
    const GameSounds s = SynthesizeGameSounds();
    ASSERT_EQ(s.absorbScale.size(), std::size(ABSORB_SCALE));
    for (std::size_t step = 0; step < s.absorbScale.size(); ++step) {
        SCOPED_TRACE(s.absorbScale[step]->name);
        const std::vector<float> x = Heard(*s.absorbScale[step], 1, 1);
        const double note = synth::NoteFrequency(ABSORB_ROOT + ABSORB_SCALE[step]);
        // After the strike's glide, the strongest pitch within a semitone either way is the note itself.
        const std::size_t from = Mixer::RATE / 40, to = from + Mixer::RATE / 8;
        int best = 0;
        double most = 0;
        for (int quarter = -4; quarter <= 4; ++quarter) {
            const double p = Goertzel(x, from, to, note * std::pow(2.0, quarter / 48.0), Mixer::RATE);
            if (p > most) most = p, best = quarter;
        }
        EXPECT_EQ(best, 0) << "off by " << best << " quarter semitones";
    }
}

// The share of a sound's energy below `low` Hz and above `high` Hz.
std::pair<double, double> Bands(const std::vector<float>& x, double low, double high) {
    double all = 0, below = 0, above = 0;
    synth::Biquad lp1 = synth::Biquad::LowPass(low, 0.7071, Mixer::RATE), lp2 = lp1;
    synth::Biquad hp1 = synth::Biquad::HighPass(high, 0.7071, Mixer::RATE), hp2 = hp1;
    for (float v : x) {
        const float l = lp2.Next(lp1.Next(v));
        const float h = hp2.Next(hp1.Next(v));
        all += static_cast<double>(v) * v;
        below += static_cast<double>(l) * l;
        above += static_cast<double>(h) * h;
    }
    return {below / all, above / all};
}

TEST(GameSounds, TheHitHasALowBodyAndNoHiss) {
    const GameSounds s = SynthesizeGameSounds();
    const auto [body, hiss] = Bands(Heard(*s.hit, 1, 1), 150, 8000);
    EXPECT_GT(body, 0.1) << "the thump";
    EXPECT_LT(hiss, 0.01) << "above 8 kHz";
    // White noise, for scale, has two thirds of its energy above 8 kHz.
    std::vector<float> noise(48000);
    synth::Noise n(5);
    for (float& v : noise) v = n.Next();
    EXPECT_GT(Bands(noise, 150, 8000).second, 0.5);
}

TEST(GameSoundMaker, EveryClipIsThereFromTheStartAndIsMadeInItsPlace) {
    GameSoundMaker maker;
    const GameSounds& early = maker.Sounds();
    const std::vector<std::shared_ptr<const AudioClip>> before = All(early);
    // Nothing is made before the first frame; the two a player can ask for first come first.
    for (const auto& clip : before) EXPECT_TRUE(clip->samples.empty()) << clip->name;
    EXPECT_EQ(early.hit->name, "hit");
    ASSERT_TRUE(maker.MakeNext());
    EXPECT_FALSE(early.buttonClick->samples.empty()) << "the click is made first";
    EXPECT_TRUE(early.newGame->samples.empty());
    ASSERT_TRUE(maker.MakeNext());
    EXPECT_FALSE(early.newGame->samples.empty()) << "then the start of a game";
    EXPECT_TRUE(early.levelComplete->samples.empty());
    int made = 2;
    while (maker.MakeNext()) ++made;
    EXPECT_EQ(made, static_cast<int>(before.size()));
    EXPECT_FALSE(maker.MakeNext());
    // The same objects, now filled, exactly as made all at once.
    const std::vector<std::shared_ptr<const AudioClip>> after = All(maker.Sounds());
    const std::vector<std::shared_ptr<const AudioClip>> direct = All(SynthesizeGameSounds());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i], after[i]);
        EXPECT_EQ(after[i]->name, direct[i]->name);
        EXPECT_EQ(after[i]->samples, direct[i]->samples) << after[i]->name;
        EXPECT_EQ(after[i]->gain, direct[i]->gain);
    }
}

// A sound asked for before its clip's turn (a press in the first moments of the run) still plays whole:
// the controller has the rest made first.
TEST(SoundEffects, ASoundAskedForBeforeItsClipIsMadePlaysWhole) {
    RecordingAudio audio;
    Scene scene(SceneSettings{.seed = 1});
    scene.GetServices().audio = &audio;
    BuildSoundEffects(scene);
    scene.AwakePending();
    AudioController& ac = *AudioController::ac;
    ASSERT_TRUE(ac.levelComplete->samples.empty());
    ac.PlayLevelComplete();
    ASSERT_EQ(audio.requests.size(), 1u);
    EXPECT_EQ(audio.requests[0].clip, "levelComplete");
    EXPECT_EQ(ac.levelComplete->samples, SynthesizeGameSounds(Mixer::RATE).levelComplete->samples);
    EXPECT_FALSE(ac.hit->samples.empty()) << "and every other clip with it";
}

}  // namespace
}  // namespace cr::scene
