// Sound through SDL_mixer on SDL's dummy sound device: clips become WAV data SDL reads back sample for
// sample, every play gets its own voice so sounds on one engine channel mix, and a machine without a
// sound device runs on in silence after one log line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/wav_encoder.h"
#include "sdl/sdl_fixture.h"

namespace cr::sdl::test {
namespace {

AudioClip Tone(const char* name, int rate, std::size_t count, int step = 97) {
    AudioClip c;
    c.name = name;
    c.sampleRate = rate;
    for (std::size_t i = 0; i < count; ++i)
        c.samples.push_back(static_cast<std::int16_t>(static_cast<int>((i * step) % 65536) - 32768));
    return c;
}

int VoicesPlaying() { return Mix_Playing(-1); }

TEST(WavEncoderTest, SdlReadsTheSamplesBack) {
    ASSERT_EQ(SDL_Init(0), 0);
    for (const AudioClip& clip : {Tone("short", 22050, 1), Tone("tone", 44100, 1000), Tone("odd", 11025, 333)}) {
        SCOPED_TRACE(clip.name);
        const std::vector<std::uint8_t> wav = EncodeWav(clip);
        SDL_AudioSpec got;
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &got, &data, &bytes),
                  nullptr)
            << SDL_GetError();
        EXPECT_EQ(got.freq, clip.sampleRate);
        EXPECT_EQ(got.channels, 1);
        EXPECT_EQ(got.format, AUDIO_S16LSB);
        ASSERT_EQ(bytes, clip.samples.size() * 2);
        std::vector<std::int16_t> back(clip.samples.size());
        std::memcpy(back.data(), data, bytes);
        EXPECT_EQ(back, clip.samples);
        SDL_FreeWAV(data);
    }
    SDL_Quit();
}

class AudioTest : public OffScreenTest {};

TEST_F(AudioTest, ClipsOnOneChannelMixInsteadOfCuttingEachOther) {
    Open();
    ASSERT_TRUE(backend->Mixer().IsOpen());
    const AudioClip a = Tone("a", 44100, 44100), b = Tone("b", 22050, 22050, 31);
    backend->Audio().Play(0, a, 1);
    backend->Audio().Play(0, b, 1);
    backend->Audio().Play(0, a, 1);  // the same clip again: a second voice, not a restart
    EXPECT_EQ(VoicesPlaying(), 3);
    EXPECT_EQ(backend->Mixer().CachedClips(), 2u) << "each clip is converted once";
}

TEST_F(AudioTest, EachPlayHasItsOwnVolume) {
    Open();
    const AudioClip a = Tone("a", 44100, 44100);
    backend->Audio().Play(2, a, 0.5f);
    backend->Audio().Play(2, a, 0.25f);
    std::vector<int> volumes;
    for (int v = 0; v < MixerAudio::MIXER_CHANNELS; ++v)
        if (Mix_Playing(v)) volumes.push_back(Mix_Volume(v, -1));
    std::sort(volumes.begin(), volumes.end());
    EXPECT_EQ(volumes, (std::vector<int>{MIX_MAX_VOLUME / 4, MIX_MAX_VOLUME / 2}));
}

TEST_F(AudioTest, MoreSoundsThanVoicesReplaceTheOldest) {
    Open();
    const AudioClip a = Tone("a", 44100, 44100);
    for (int i = 0; i < MixerAudio::MIXER_CHANNELS + 8; ++i) backend->Audio().Play(i % 3, a, 1);
    EXPECT_EQ(VoicesPlaying(), MixerAudio::MIXER_CHANNELS);
}

TEST_F(AudioTest, ARebuiltClipWithTheSameSoundIsConvertedOnce) {
    Open();
    {
        const AudioClip first = Tone("hit", 44100, 500);
        backend->Audio().Play(0, first, 1);
    }
    const AudioClip again = Tone("hit", 44100, 500);
    const AudioClip changed = Tone("hit", 44100, 500, 13);
    backend->Audio().Play(0, again, 1);
    EXPECT_EQ(backend->Mixer().CachedClips(), 1u);
    backend->Audio().Play(0, changed, 1);
    EXPECT_EQ(backend->Mixer().CachedClips(), 2u) << "a different sound under the same name played the old one";
}

TEST_F(AudioTest, WithoutASoundDeviceTheGameRunsSilentAfterOneLine) {
    setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    log::Capture capture;
    Open();
    EXPECT_FALSE(backend->Mixer().IsOpen());
    const AudioClip a = Tone("a", 44100, 100);
    for (int i = 0; i < 5; ++i) backend->Audio().Play(i, a, 1);
    InputState in;
    float dt = 0;
    EXPECT_TRUE(backend->Frame(in, dt));
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("no sound"), std::string::npos) << capture.lines[0];
}

}  // namespace
}  // namespace cr::sdl::test
