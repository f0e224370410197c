// The measures the game sets its levels by and the sound record is judged by, against known answers;
// and the WAV files of the record, read back.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/sound/loudness.h"
#include "platform/sound/wav_file.h"

namespace cr {
namespace {

constexpr double PI = 3.14159265358979323846;

// With 5 ms fades at either end: a cut from loud to nothing has peaks of its own between samples.
std::vector<float> Sine(double hz, double dbfs, double seconds, double phase = 0, int rate = 48000) {
    std::vector<float> v(static_cast<std::size_t>(seconds * rate));
    const double a = std::pow(10.0, dbfs / 20), fade = 0.005 * rate;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double edge = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(v.size() - i) / fade});
        v[i] = static_cast<float>(edge * a * std::sin(2 * PI * hz * static_cast<double>(i) / rate + phase));
    }
    return v;
}

TEST(LoudnessTest, TheKWeightingAt48kHzIsTheRecommendationsFilter) {
    // The coefficients BS.1770 lists for 48 kHz, checked through the filter's impulse response.
    const double b1[] = {1.53512485958697, -2.69169618940638, 1.19839281085285}, a1[] = {-1.69065929318241, 0.73248077421585};
    const double b2[] = {1.0, -2.0, 1.0}, a2[] = {-1.99004745483398, 0.99007225036621};
    double x1[3] = {}, y1[3] = {}, x2[3] = {}, y2[3] = {};
    loudness::KWeighting k(48000);
    for (int n = 0; n < 64; ++n) {
        const double in = n == 0 ? 1.0 : 0.0;
        x1[2] = x1[1], x1[1] = x1[0], x1[0] = in;
        y1[2] = y1[1], y1[1] = y1[0];
        y1[0] = b1[0] * x1[0] + b1[1] * x1[1] + b1[2] * x1[2] - a1[0] * y1[1] - a1[1] * y1[2];
        x2[2] = x2[1], x2[1] = x2[0], x2[0] = y1[0];
        y2[2] = y2[1], y2[1] = y2[0];
        y2[0] = b2[0] * x2[0] + b2[1] * x2[1] + b2[2] * x2[2] - a2[0] * y2[1] - a2[1] * y2[2];
        ASSERT_NEAR(k.Process(static_cast<float>(in)), y2[0], 2e-6) << n;
    }
}

TEST(LoudnessTest, KnownSignalsReadAsTheyShould) {
    // A 997 Hz sine at -20 dBFS in one channel reads -23.0 LUFS (the recommendation's own check is
    // -3.01 for full scale); the gates leave out silence; a short sound counts over the whole window.
    const std::vector<float> tone = Sine(997, -20, 5);
    EXPECT_NEAR(loudness::Integrated(tone, 48000), -23.01, 0.05);
    EXPECT_NEAR(loudness::MaxMomentary(tone, 48000), -23.01, 0.05);
    std::vector<float> gapped = tone;
    gapped.resize(gapped.size() * 3, 0.0f);
    // The blocks that straddle the end are partly silent and pass the gate, as in any meter.
    EXPECT_NEAR(loudness::Integrated(gapped, 48000), -23.01, 0.2) << "silence is gated out";
    const std::vector<float> blip = Sine(997, -20, 0.1);
    // Its energy lasts 0.1 s less two thirds of each 5 ms fade.
    EXPECT_NEAR(loudness::MaxMomentary(blip, 48000), -23.01 + 10 * std::log10((0.1 - 2 * 0.005 * 2 / 3) / 0.4), 0.05);
    EXPECT_TRUE(std::isinf(loudness::MaxMomentary(std::vector<float>(4800, 0.0f), 48000)));
}

TEST(LoudnessTest, TheTruePeakFindsWhatLiesBetweenSamples) {
    // A quarter-rate sine shifted by an eighth of a turn: every sample is at 0.71 of its top.
    const std::vector<float> between = Sine(12000, -1, 0.1, PI / 4);
    EXPECT_NEAR(loudness::ToDb(loudness::SamplePeak(between.data(), between.size())), -4.01, 0.02);
    EXPECT_NEAR(loudness::ToDb(loudness::TruePeak(between)), -1.0, 0.05);
    const std::vector<float> low = Sine(100, -6, 0.1);
    EXPECT_NEAR(loudness::ToDb(loudness::TruePeak(low)), -6.0, 0.01);
}

TEST(WavFileTest, WhatIsWrittenReadsBackWithItsSizesAndRate) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("chromaring-wav-" + std::to_string(::getpid()) + ".wav");
    std::vector<float> v = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -7.0f, 0.25f};
    WavWriter w;
    std::string error;
    ASSERT_TRUE(w.Open(file, 48000, error)) << error;
    w.Write(v.data(), 3);
    w.Write(v.data() + 3, v.size() - 3);  // in pieces, as the frames come
    EXPECT_EQ(w.SamplesWritten(), v.size());
    ASSERT_TRUE(w.Close(error)) << error;
    EXPECT_EQ(std::filesystem::file_size(file), 44 + 2 * v.size());
    const auto back = ReadWav(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->rate, 48000);
    EXPECT_EQ(back->channels, 1);
    ASSERT_EQ(back->samples.size(), v.size());
    const float expected[] = {0.0f, 16384, -16384, 32767, -32767, 32767, -32767, 8192};  // beyond full scale: held there
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(back->samples[i] * 32768.0f, expected[i]) << i;
    std::filesystem::remove(file);

    EXPECT_FALSE(ReadWav(file, error));
    EXPECT_FALSE(w.Open("/nonexistent-folder/x.wav", 48000, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace cr
