// Findings of the fuzzers and the sanitizer runs, each pinned by the behaviour that must stay once fixed. The
// inputs themselves also sit in tests/fuzz/corpus/<target>/, replayed by fuzz_corpus_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "app/replay.h"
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
