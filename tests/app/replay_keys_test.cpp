// Recordings of keys and pads: every key, held keys and the pad's turn come back as they were recorded;
// lines written before keys could be held read as they always did; what is not a key or a turn is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/replay.h"

namespace cr::app {
namespace {

// One test goes through a real file: ReplayRecorder writes frames built in memory, ParseReplay
// reads the text back, and each frame is compared with the state it came from. The other skips the
// recorder and hands ParseReplay short texts made of this first line and one frame line.
const std::string HEADER = "{\"chromaring_replay\":1,\"seed\":1,\"width\":540,\"height\":960}\n";

TEST(ReplayKeys, EveryKeyHeldKeysAndTheTurnComeBackAsRecorded) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("chromaring-replay-keys-" + std::to_string(::getpid()) + ".jsonl");
    InputState pressed[static_cast<std::size_t>(Key::Count)];
    {
        // The recorder lives only in this block, so it is destroyed before the file is read below.
        ReplayRecorder rec;
        std::string error;
        ASSERT_TRUE(rec.Open(file.string(), {.seed = 1, .width = 540, .height = 960}, error)) << error;
        for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k) {
            InputState& in = pressed[k];
            in.PressKey(static_cast<Key>(k));
            // The two remainders mix the held keys: k = 0 holds both, 1 neither, 2 only Left, 3
            // only Right.
            if (k % 2 == 0) in.HoldKey(Key::Left, true);
            if (k % 3 == 0) in.HoldKey(Key::Right, true);
            // k = 1 gives -0.87 and k = 15 gives 0.95, with 0 at each multiple of 4. At k = 17 the
            // formula would reach 1.21, past a full turn.
            in.turn = k % 4 == 0 ? 0.0f : -1.0f + 0.13f * static_cast<float>(k);
            // Frame numbers start at 10 and must stay below the 100 and 101 used further down.
            rec.Frame(10 + k, in, 1.0f / 60.0f);
        }
        // Only held, nothing pressed: still a frame with input.
        InputState held;
        held.HoldKey(Key::Right, true);
        rec.Frame(100, held, 1.0f / 60.0f);
        InputState turning;
        turning.turn = 0.5f;
        rec.Frame(101, turning, 1.0f / 60.0f);
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Removed before the parsing, so a failed check from here on leaves no file behind.
    std::filesystem::remove(file);
    std::string error;
    const auto replay = ParseReplay(text.str(), error);
    ASSERT_TRUE(replay) << error;
    for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k) {
        SCOPED_TRACE(k);
        const auto it = replay->frames.find(10 + k);
        ASSERT_NE(it, replay->frames.end());
        EXPECT_EQ(it->second.input.keysDown, pressed[k].keysDown);
        EXPECT_EQ(it->second.input.keysHeld, pressed[k].keysHeld);
        // Compared exactly: the written number must give back the same float, not a near one.
        EXPECT_EQ(it->second.input.turn, pressed[k].turn);
    }
    ASSERT_TRUE(replay->frames.count(100));
    EXPECT_TRUE(replay->frames.at(100).input.KeyHeld(Key::Right));
    ASSERT_TRUE(replay->frames.count(101));
    EXPECT_EQ(replay->frames.at(101).input.turn, 0.5f);
}

TEST(ReplayKeys, OldLinesReadAsBeforeAndBadKeysOrTurnsAreRefused) {
    const struct {
        const char* name;
        std::string line;
        std::string error;  // empty: read
    } cases[] = {
        {"a line of an older recording", R"({"f":3,"p":[10,20],"d":1,"h":1,"k":["Back","CameBack"]})", ""},
        {"held keys", R"({"f":3,"kh":["Left","Right"]})", ""},
        {"a full turn either way", R"({"f":3,"tn":-1})", ""},
        {"an unknown held key", R"({"f":3,"kh":["Jump"]})", "line 2: unknown key Jump"},
        {"held keys that are no list", R"({"f":3,"kh":"Left"})", "line 2: bad keys"},
        {"a turn past full", R"({"f":3,"tn":1.5})", "line 2: bad pad turn"},
        {"a turn that is no number", R"({"f":3,"tn":"left"})", "line 2: bad pad turn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto replay = ParseReplay(HEADER + c.line + "\n", error);
        EXPECT_EQ(replay.has_value(), c.error.empty());
        // For a line that is read, this also checks that the error stayed empty.
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // Relies on the older recording staying first in the table.
    const auto old = ParseReplay(HEADER + cases[0].line + "\n", error);
    ASSERT_TRUE(old);
    const InputState& in = old->frames.at(3).input;
    EXPECT_TRUE(in.KeyDown(Key::Back));
    EXPECT_TRUE(in.KeyDown(Key::CameBack));
    EXPECT_EQ(in.keysDown.count(), 2u);
    EXPECT_TRUE(in.keysHeld.none());
    EXPECT_EQ(in.turn, 0.0f);
}

}  // namespace
}  // namespace cr::app
