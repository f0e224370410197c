// The game's sound as a player hears it, listened to with numbers: the built-in player on the busiest
// level for a minute and a half, mixed through the game's mixer into a file as --audio-out does it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/sound/loudness.h"
#include "platform/sound/wav_file.h"
#include "support/run_game.h"
#include "support/sound_run.h"

namespace cr {
namespace {

constexpr int RATE = 48000;

TEST(SoundRecord, TheBusiestLevelNeverClipsAndNeverFallsSilentInPlay) {
    // The last level of the file has the fastest balls, the most colours and the highest goal.
    const testing::SoundRun run = testing::RecordGameSound({.seed = 1, .startLevel = 42, .frames = 90 * 60}, "busy");
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_EQ(run.rate, RATE);
    ASSERT_EQ(run.samples.size(), 90u * RATE);
    int fullScale = 0;
    for (float v : run.samples) fullScale += std::fabs(v) * 32768.0f >= 32767.0f;
    EXPECT_EQ(fullScale, 0);
    EXPECT_LE(loudness::ToDb(loudness::TruePeak(run.samples)), -1.0);
    // Loud enough for a phone, and short of a wall of sound.
    const double integrated = loudness::Integrated(run.samples, RATE);
    EXPECT_GT(integrated, -23.0);
    EXPECT_LT(integrated, -14.0);
    EXPECT_GT(run.stats.merged, 0u) << "balls met the ring together: their sounds merged";
    // The music fills the time between events: nearly every second has sound in it (the pause after
    // a game ends, for its last sound, is the exception).
    int quiet = 0;
    for (std::size_t s = 1; s < 90; ++s) {
        double sum = 0;
        for (std::size_t i = s * RATE; i < (s + 1) * RATE; ++i) sum += static_cast<double>(run.samples[i]) * run.samples[i];
        quiet += 10 * std::log10(sum / RATE + 1e-20) < -45.0;
    }
    EXPECT_LE(quiet, 6) << quiet << " seconds without sound";
}

TEST(SoundRecord, AReplayOfTheSameRunSoundsTheSameToTheSampleAndTheGameIsUntouched) {
    const testing::SoundRunSettings settings{.seed = 9, .startLevel = 41, .frames = 30 * 60};
    const testing::SoundRun first = testing::RecordGameSound(settings, "first");
    const testing::SoundRun second = testing::RecordGameSound(settings, "second");
    testing::SoundRunSettings silent = settings;
    silent.record = false;
    const testing::SoundRun unrecorded = testing::RecordGameSound(silent, "unrecorded");
    ASSERT_TRUE(first.error.empty()) << first.error;
    ASSERT_FALSE(first.samples.empty());
    EXPECT_TRUE(first.samples == second.samples) << "two runs of one seed and input differ in sound";
    EXPECT_EQ(first.stateHash, second.stateHash);
    EXPECT_EQ(first.stateHash, unrecorded.stateHash) << "recording the sound changed the game";
}

TEST(SoundRecord, WithSoundOffTheRecordIsSilence) {
    const testing::SoundRun run =
        testing::RecordGameSound({.seed = 3, .startLevel = 42, .frames = 20 * 60, .saved = {{"SOUND", 0}}}, "off");
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_EQ(run.samples.size(), 20u * RATE);
    for (float v : run.samples) ASSERT_EQ(v, 0.0f);
}

// Through the game binary as a player or a script runs it: a run recorded with --record and played back
// with --replay makes the same sound file, byte for byte, one frame's samples a frame.
TEST(SoundRecord, TheGameBinaryMakesTheSameFileFromARunAndItsReplay) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("chromaring-audio-out-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string d = dir.string();
    const auto played = testing::RunGameBinary("--headless --autoplay --seed 5 --start-level 41 --frames 1800 --record " + d +
                                               "/run.jsonl --audio-out " + d + "/played.wav --data-dir " + d + "/a");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const auto replayed = testing::RunGameBinary("--replay " + d + "/run.jsonl --start-level 41 --audio-out " + d +
                                                 "/replayed.wav --data-dir " + d + "/b");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    std::string error;
    const auto a = ReadWav(dir / "played.wav", error), b = ReadWav(dir / "replayed.wav", error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_EQ(a->rate, 48000);
    EXPECT_EQ(a->channels, 1);
    EXPECT_EQ(a->samples.size(), 1800u * 800u);
    EXPECT_TRUE(a->samples == b->samples) << "the replay sounds different";
    EXPECT_GT(loudness::Integrated(a->samples, RATE), -40.0) << "and there is sound in it";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cr
