// Findings of the fuzzers and the sanitizer runs, each pinned by the behaviour that must stay once fixed. The
// inputs themselves also sit in tests/fuzz/corpus/<target>/, replayed by fuzz_corpus_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "app/replay.h"
#include "platform/audio.h"
#include "platform/headless/headless_backend.h"
#include "reliability/game_process.h"

namespace cr::reliability {
namespace {

// Fuzzing the replay reader: a pointer flag holding a number far beyond the int range ("h":1.8e19) was
// converted to int, which is undefined behaviour (the clang sanitizer stopped on it). A flag is set when it reads
// as 1, as before; a huge number is no flag; a value of another kind still refuses the recording.
TEST(Regressions, ReplayPointerFlagsOfAnySizeAreReadWithoutOverflow) {
    const struct {
        const char* flag;
        bool accepted;
        bool set;
    } cases[] = {
        {"1", true, true},
        {"0", true, false},
        {"1.0", true, true},
        {"1.5", true, true},  // truncated, as the reader always did
        {"2", true, false},
        {"true", true, true},
        {"1e300", true, false},
        {"-1e300", true, false},
        {"18446744147419103230", true, false},
        {"\"1\"", false, false},
        {"null", false, false},
    };
    for (const auto& c : cases) {
        for (const char* key : {"d", "h", "u"}) {
            SCOPED_TRACE(std::string(key) + " = " + c.flag);
            const std::string text = std::string("{\"chromaring_replay\":1,\"seed\":1}\n{\"f\":3,\"") + key +
                                     "\":" + c.flag + "}\n";
            std::string error;
            const auto replay = app::ParseReplay(text, error);
            ASSERT_EQ(replay.has_value(), c.accepted) << error;
            if (!replay) continue;
            const InputState& in = replay->frames.at(3).input;
            const bool set = key[0] == 'd' ? in.pointerDown : key[0] == 'h' ? in.pointerHeld : in.pointerUp;
            EXPECT_EQ(set, c.set);
        }
    }
}

// Fuzzing the replay reader: a pointer position beyond the float range ([5.4e41, 480]) was taken as infinity,
// which a recording of the same run can not hold (the recorder wrote null, and that file was refused). Such a
// position is refused at once; the largest float still reads.
TEST(Regressions, ReplayPointerPositionsBeyondTheFloatRangeAreRefused) {
    const struct {
        const char* position;
        bool accepted;
    } cases[] = {
        {"[540.0, 480.0]", true},
        {"[-3.4028234e38, 3.4028234e38]", true},
        {"[540.01e39, 480.0]", false},
        {"[0, -1e300]", false},
        {"[0, 18446744073709551615]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const std::string text =
            std::string("{\"chromaring_replay\":1,\"seed\":1}\n{\"f\":39,\"h\":1,\"p\":") + c.position + "}\n";
        std::string error;
        const auto replay = app::ParseReplay(text, error);
        EXPECT_EQ(replay.has_value(), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_EQ(error, "line 2: bad pointer position");
        }
    }
}

// The soak: resident memory of a long headless run grew by about 10 kB a game, without end. The headless
// backend kept a record of every sound the game asked for. It now keeps the latest few thousand; a recorder
// without a limit (the tests' own) still keeps everything.
TEST(Regressions, TheHeadlessBackendKeepsOnlyTheLatestSounds) {
    HeadlessBackend backend;
    AudioClip clip;
    constexpr int PLAYS = 100'000;
    for (int i = 0; i < PLAYS; ++i) {
        clip.name = "clip " + std::to_string(i);
        backend.Audio().Play(i % 7, clip, 0.5f, 1);
    }
    const std::vector<RecordingAudio::Request>& kept = backend.Sounds().requests;
    EXPECT_LE(kept.size(), 4096u);
    EXPECT_GE(kept.size(), 2048u);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().clip, "clip " + std::to_string(PLAYS - 1));
    EXPECT_EQ(kept.front().clip, "clip " + std::to_string(PLAYS - static_cast<int>(kept.size())));

    RecordingAudio everything;
    for (int i = 0; i < 10'000; ++i) everything.Play(0, clip, 1, 1);
    EXPECT_EQ(everything.requests.size(), 10'000u);
}

// The sanitizer suite: --check-levels read a value that reads as 0 by accident through a view of a text that was
// already gone (AddressSanitizer: stack-use-after-scope). Each such value must be named as it was written, and
// the sanitizer build must not report anything.
TEST(Regressions, CheckLevelsNamesValuesThatReadAsZeroByAccident) {
    TempDir dir("zero-values");
    WriteBytes(dir / "levels.json",
               R"([{"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":"a hundred","COLOR_SET":["zero",1],)"
               R"("ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},{"COLOR_TYPE":"TYPE_2",)"
               R"("SUB_ARCS":[6,7,8,9,10,11]}],"EMITTERS":[{"TYPE":"RANDOM_BALL","F":"often"}]}])");
    const Finished f = RunGame({"--check-levels", (dir / "levels.json").string()});
    EXPECT_EQ(f.err.find("Sanitizer"), std::string::npos) << f.err;
    EXPECT_EQ(f.exitCode, 1) << f.err;
    for (const char* value : {"\"a hundred\"", "\"zero\"", "\"often\""})
        EXPECT_NE(f.out.find(value), std::string::npos) << value << " is not named in:\n" << f.out;
}

}  // namespace
}  // namespace cr::reliability
