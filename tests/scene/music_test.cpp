// The game's music: the notes of the music file, and the two shipped tunes as they play: loops that
// repeat sample for sample with no click where they wrap, at the level the mix expects.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/sound/loudness.h"
#include "platform/sound/mixer.h"
#include "scene/music_stream.h"
#include "scene/music_track.h"

namespace cr::scene {
namespace {

constexpr int RATE = Mixer::RATE;

TEST(MusicFileTest, NotesLandOnExactSamplesAndPatternsRepeatThroughTheLoop) {
    std::string error;
    const MusicTracks tracks = ReadMusic(R"({"t": {"bpm": 120, "beats": 4, "volume": 0.5, "parts": [
        {"instrument": "bass", "volume": 0.8, "notes": [[1.5, 0.5, "A2 C3", 0.5]]},
        {"instrument": "hat", "every": 1, "notes": [[0.5, 0.1, "C6"]]}]}})",
                                         RATE, error);
    ASSERT_EQ(tracks.size(), 1u) << error;
    const MusicTrack& t = *tracks.at("t");
    EXPECT_EQ(t.name, "t");
    EXPECT_EQ(t.loopSamples, 4 * 24000);
    ASSERT_EQ(t.notes.size(), 6u);  // a chord of two and four hats
    std::vector<std::int64_t> hats, chord;
    for (const MusicNote& n : t.notes) {
        if (n.instrument == Instrument::Hat) {
            hats.push_back(n.start);
            EXPECT_FLOAT_EQ(n.velocity, 0.5f);
        } else {
            chord.push_back(n.start);
            EXPECT_EQ(n.length, 12000);
            EXPECT_FLOAT_EQ(n.velocity, 0.5f * 0.8f * 0.5f);
        }
    }
    EXPECT_EQ(hats, (std::vector<std::int64_t>{12000, 36000, 60000, 84000}));
    EXPECT_EQ(chord, (std::vector<std::int64_t>{36000, 36000}));
    EXPECT_NEAR(t.notes[1].hz + t.notes[2].hz, 110.0 + 130.81, 0.01);
    for (std::size_t i = 1; i < t.notes.size(); ++i) EXPECT_LE(t.notes[i - 1].start, t.notes[i].start);
}

// A note's names are words apart by any white space, at either end too; no names, no notes.
TEST(MusicFileTest, NoteNamesAreSplitAtAnyWhiteSpace) {
    struct Case {
        const char* names;  // as JSON text
        std::vector<double> hz;
    };
    const std::vector<Case> cases = {
        {R"("A2")", {110.0}},
        {R"("A2 C3")", {110.0, 130.81}},
        {R"("  A2\t\tC3\n")", {110.0, 130.81}},
        {R"("A4\r\nA5\f A3\u000b")", {440.0, 880.0, 220.0}},
        {R"("")", {}},
        {R"(" \t ")", {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::string text = std::string(R"({"t": {"bpm": 60, "beats": 4, "parts": [{"instrument": "pad", "notes": [[0, 1, )") +
                                 c.names + "]]}]}}";
        const MusicTracks tracks = ReadMusic(text, RATE, error);
        ASSERT_EQ(tracks.size(), 1u) << c.names << ": " << error;
        const MusicTrack& t = *tracks.at("t");
        ASSERT_EQ(t.notes.size(), c.hz.size()) << c.names;
        for (std::size_t i = 0; i < c.hz.size(); ++i) EXPECT_NEAR(t.notes[i].hz, c.hz[i], 0.01) << c.names << " #" << i;
    }
    // A name glued to white space is still checked as a whole word.
    std::string error;
    EXPECT_TRUE(ReadMusic(R"({"t": {"bpm": 60, "beats": 4, "parts": [{"instrument": "pad", "notes": [[0, 1, "A2 H4 "]]}]}})",
                          RATE, error)
                    .empty());
    EXPECT_NE(error.find("no note 'H4'"), std::string::npos) << error;
}

TEST(MusicFileTest, AFileThatCannotBeUsedSaysWhyAndGivesNoTracks) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"menu": {"bpm": 0, "beats": 4}})", "bpm"},
        {R"({"menu": {"bpm": 80, "beats": 4, "parts": [{"instrument": "tuba", "notes": []}]}})", "no instrument 'tuba'"},
        {R"({"menu": {"bpm": 80, "beats": 4, "parts": [{"instrument": "pad", "notes": [[0, 1, "H4"]]}]}})", "no note 'H4'"},
        {R"({"menu": {"bpm": 80, "beats": 4, "parts": [{"instrument": "pad", "notes": [[4, 1, "A4"]]}]}})", "outside the loop"},
        {R"({"menu": {"bpm": 80, "beats": 4, "parts": [{"instrument": "pad", "notes": [[0, "long", "A4"]]}]}})", "a note is"},
        {R"({"menu": {"bpm": 80, "beats": 4, "parts": [{"instrument": "pad", "volume": "loud", "notes": []}]}})", "numbers"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(ReadMusic(c.text, RATE, error).empty()) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
}

class ShippedTrack : public ::testing::TestWithParam<const char*> {
protected:
    static std::shared_ptr<const MusicTrack> Load(const char* name) {
        const std::optional<std::string> text = Resources().LoadText("music");
        if (!text) return nullptr;
        std::string error;
        const MusicTracks tracks = ReadMusic(*text, RATE, error);
        const auto it = tracks.find(name);
        return it != tracks.end() ? it->second : nullptr;
    }
};

TEST_P(ShippedTrack, LoopsSeamlesslyAndEveryTimeRoundIsTheSame) {
    const auto track = Load(GetParam());
    ASSERT_TRUE(track);
    const auto loop = static_cast<std::size_t>(track->loopSamples);
    MusicStream stream(track);
    std::vector<float> out(3 * loop);
    for (std::size_t at = 0; at < out.size(); at += 1000) stream.Render(out.data() + at, std::min<std::size_t>(1000, out.size() - at));
    // The second and third times round are equal to the sample: what rings over from the end into the
    // start is the same each time.
    for (std::size_t i = 0; i < loop; ++i) ASSERT_EQ(out[loop + i], out[2 * loop + i]) << i;
    // No click where it wraps: the step there is no larger than the steps elsewhere.
    double largest = 0;
    for (std::size_t i = 1; i < out.size(); ++i)
        if (i != loop && i != 2 * loop) largest = std::max(largest, static_cast<double>(std::fabs(out[i] - out[i - 1])));
    EXPECT_LE(std::fabs(out[2 * loop] - out[2 * loop - 1]), largest);
    EXPECT_LE(std::fabs(out[loop] - out[loop - 1]), largest);
}

TEST_P(ShippedTrack, PlaysAtTheLevelTheMixIsMadeFor) {
    // -18 LUFS from the track; the music bus puts it 6 dB lower, under the effects' -18 per sound.
    const auto track = Load(GetParam());
    ASSERT_TRUE(track);
    const auto loop = static_cast<std::size_t>(track->loopSamples);
    MusicStream stream(track);
    std::vector<float> out(2 * loop);
    stream.Render(out.data(), out.size());
    const std::vector<float> second(out.begin() + static_cast<std::ptrdiff_t>(loop), out.end());
    EXPECT_NEAR(loudness::Integrated(second, RATE), -18.0, 1.5);
    EXPECT_LT(loudness::ToDb(loudness::TruePeak(second)), -2.0);
}

INSTANTIATE_TEST_SUITE_P(Music, ShippedTrack, ::testing::Values("menu", "play"));

}  // namespace
}  // namespace cr::scene
