// Sound in the window build: SDL's audio device pulls the mix from our own mixer, so what the window
// plays is, sample for sample, what the headless record and the browser get. Without a sound device
// the game runs on in silence after one log line.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/sound/mixer.h"
#include "platform/sound/wav_file.h"
#include "sdl/sdl_fixture.h"

namespace cr::sdl::test {
namespace {

AudioClip Tone(const char* name, double hz, std::size_t count) {
    AudioClip c;
    c.name = name;
    c.sampleRate = Mixer::RATE;
    for (std::size_t i = 0; i < count; ++i)
        c.samples.push_back(static_cast<std::int16_t>(std::lround(20000 * std::sin(6.283185307 * hz * static_cast<double>(i) / Mixer::RATE))));
    return c;
}

std::filesystem::path Scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("chromaring-sdl-audio-" + std::to_string(::getpid()) + "-" + name);
}

TEST(WavFileSdlTest, SdlReadsTheSoundRecordBackSampleForSample) {
    ASSERT_EQ(SDL_Init(0), 0);
    const std::filesystem::path file = Scratch("record.wav");
    const std::vector<float> samples = {0.0f, 0.25f, -0.5f, 0.999f, -0.999f, 0.125f, 0.0f};
    WavWriter w;
    std::string error;
    ASSERT_TRUE(w.Open(file, Mixer::RATE, error)) << error;
    w.Write(samples.data(), samples.size());
    ASSERT_TRUE(w.Close(error)) << error;
    SDL_AudioSpec got;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV(file.string().c_str(), &got, &data, &bytes), nullptr) << SDL_GetError();
    EXPECT_EQ(got.freq, Mixer::RATE);
    EXPECT_EQ(got.channels, 1);
    EXPECT_EQ(got.format, AUDIO_S16LSB);
    ASSERT_EQ(bytes, samples.size() * 2);
    std::vector<std::int16_t> back(samples.size());
    std::memcpy(back.data(), data, bytes);
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(back[i], std::lround(samples[i] * 32767)) << i;
    SDL_FreeWAV(data);
    SDL_Quit();
    std::filesystem::remove(file);
}

class AudioTest : public OffScreenTest {};

TEST_F(AudioTest, SoundsGoIntoOurMixerWhereIdenticalHitsMerge) {
    Open();
    ASSERT_TRUE(backend->Sound().IsOpen());
    const AudioClip a = Tone("a", 440, 24000), b = Tone("b", 660, 24000);
    for (int i = 0; i < 3; ++i) backend->Audio().Play(i, a, 1, 1);  // three balls on one frame
    backend->Audio().Play(0, b, 1, 1);
    const MixerStats stats = backend->Sound().Mix().Stats();
    EXPECT_EQ(stats.voicesStarted, 2u);
    EXPECT_EQ(stats.merged, 2u);
    EXPECT_EQ(backend->Sound().Mix().SoundsKnown(), 2u) << "each sound is converted once";
}

// SDL's disk driver writes what the device is given to a file: there the clip must appear exactly as
// the mixer makes it, only later by however long the device took to start.
TEST_F(AudioTest, TheDevicePlaysExactlyWhatTheMixerMakes) {
    const std::filesystem::path raw = Scratch("device.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.string().c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    Open();
    ASSERT_TRUE(backend->Sound().IsOpen());
    const AudioClip clip = Tone("tone", 500, 4800);
    backend->Audio().Play(0, clip, 1, 1);
    const auto sound = MixerSound::FromClip(clip);
    // The driver writes as fast as it is let, silence too until the clip starts (the longer the busier the
    // machine): a generous wait until the whole clip is in the file.
    const auto read = [&raw] {
        std::vector<float> samples;
        std::ifstream in(raw, std::ios::binary);
        for (float v; in.read(reinterpret_cast<char*>(&v), sizeof v);) samples.push_back(v);
        return samples;
    };
    const auto firstSound = [](const std::vector<float>& samples) {
        std::size_t i = 0;
        while (i < samples.size() && samples[i] == 0.0f) ++i;
        return i;
    };
    for (int i = 0; i < 500; ++i) {
        const std::vector<float> now = read();
        if (firstSound(now) + sound->samples.size() <= now.size()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    backend.reset();
    const std::vector<float> out = read();
    ASSERT_GE(out.size(), clip.samples.size()) << "the device wrote too little";
    const float headroom = std::pow(10.0f, Mixer::EFFECTS_HEADROOM_DB / 20.0f);
    const std::size_t start = firstSound(out);
    ASSERT_LT(start + sound->samples.size(), out.size() + 1);
    // The first sample of the clip is 0; the output starts sounding at its second.
    ASSERT_GE(start, 1u);
    for (std::size_t i = 0; i < sound->samples.size() && start - 1 + i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[start - 1 + i], sound->samples[i] * headroom) << i;
    std::filesystem::remove(raw);
}

TEST_F(AudioTest, WithoutASoundDeviceTheGameRunsSilentAfterOneLine) {
    setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    log::Capture capture;
    Open();
    EXPECT_FALSE(backend->Sound().IsOpen());
    const AudioClip a = Tone("a", 440, 100);
    for (int i = 0; i < 5; ++i) backend->Audio().Play(i, a, 1, 1);
    backend->Audio().SetBusLevel(AudioBus::Music, 0.5f);
    EXPECT_EQ(backend->Sound().Mix().Stats().voicesStarted, 0u);
    InputState in;
    float dt = 0;
    EXPECT_TRUE(backend->Frame(in, dt));
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("no sound"), std::string::npos) << capture.lines[0];
}

}  // namespace
}  // namespace cr::sdl::test
