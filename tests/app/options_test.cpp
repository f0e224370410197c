// The command line's limits, where they lie: frame counts from 1 to MAX_FRAMES (and --help says so), the two
// renderers, and recordings whose frames a run can reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "app/replay.h"

namespace cr::app {
namespace {

TEST(Options, FrameCountsRunFromOneToTheCap) {
    const std::string cap = std::to_string(MAX_FRAMES), past = std::to_string(MAX_FRAMES + 1);
    const struct {
        std::vector<std::string> args;
        bool accepted;
    } cases[] = {
        {{"--frames", "1"}, true},          {{"--frames", cap}, true},      {{"--frames", "0"}, false},
        {{"--frames", past}, false},        {{"--frames", "-1"}, false},    {{"--at-frame", cap}, true},
        {{"--at-frame", "0"}, false},       {{"--at-frame", past}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const ParseResult r = ParseOptions(c.args);
        EXPECT_EQ(r.error.empty(), c.accepted) << r.error;
    }
    EXPECT_EQ(ParseOptions({"--frames", cap}).options.frames, MAX_FRAMES);
    EXPECT_NE(HelpText().find("--frames N              stop after N frames (1 to " + cap + ")"), std::string::npos)
        << HelpText();
}

TEST(Options, TheRendererIsSoftwareOrGpu) {
    for (const char* name : {"software", "gpu"}) {
        const ParseResult r = ParseOptions({"--renderer", name});
        EXPECT_EQ(r.error, "") << name;
        EXPECT_EQ(r.options.renderer, name);
    }
    EXPECT_EQ(ParseOptions({"--renderer=GPU"}).error, "--renderer takes software or gpu, not 'GPU'");
}

// A draw list is one frame of a run: it takes the frame of --at-frame, and refuses what would never reach
// that frame or is no run at all, saying why.
TEST(Options, TheDrawListIsOneFrameOfARun) {
    const struct {
        std::vector<std::string> args;
        const char* error;  // empty: accepted
    } cases[] = {
        {{"--headless", "--draw-list", "f.json", "--at-frame", "30"}, ""},
        {{"--draw-list", "f.json", "--screenshot", "f.png"}, ""},
        {{"--headless", "--draw-list", "f.json", "--at-frame", "30", "--frames", "30"}, ""},
        {{"--draw-list", "f.json", "--video", "c.webp"}, "does not go with --video"},
        {{"--headless", "--draw-list", "f.json", "--at-frame", "31", "--frames", "30"}, "needs --frames of at least"},
        {{"--draw-list", "f.json", "--check-levels", "l.json"}, "does not go with --check-levels"},
        {{"--draw-list="}, "--draw-list needs a file name"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const ParseResult r = ParseOptions(c.args);
        if (*c.error == 0) EXPECT_EQ(r.error, "");
        else EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
    const Options o = ParseOptions({"--headless", "--window", "360x800", "--draw-list", "f.json", "--at-frame", "7"}).options;
    EXPECT_EQ(o.drawListFile, "f.json");
    EXPECT_EQ(o.screenshotFrame, 7u);
    EXPECT_TRUE(o.windowGiven);
    EXPECT_FALSE(ParseOptions({"--headless"}).options.windowGiven);
}

TEST(ReplayLimits, FramesStopShortOfTheCapAndLinesOfTheNestingLimit) {
    const std::string header = "{\"chromaring_replay\":1,\"seed\":1}\n";
    const struct {
        const char* name;
        std::string line;
        std::string error;  // empty: read
    } cases[] = {
        {"the last frame a run can reach", "{\"f\":" + std::to_string(MAX_FRAMES - 1) + "}", ""},
        {"one past it", "{\"f\":" + std::to_string(MAX_FRAMES) + "}",
         "line 2: frame 1000000000 is beyond the last a run may have (999999999)"},
        // The line's object and an ignored key 63 arrays deep: 64 in all.
        {"nested 64 levels", "{\"f\":3,\"x\":" + std::string(63, '[') + std::string(63, ']') + "}", ""},
        {"nested 65 levels", "{\"f\":3,\"x\":" + std::string(64, '[') + std::string(64, ']') + "}",
         "line 2: nested deeper than 64 levels"},
        {"nested 65 levels and cut short", "{\"f\":3,\"x\":" + std::string(64, '{'),
         "line 2: nested deeper than 64 levels"},
        // Brackets in a text are no nesting.
        {"brackets in a key name", "{\"f\":3,\"" + std::string(100, '[') + "\":1}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto replay = ParseReplay(header + c.line + "\n", error);
        EXPECT_EQ(replay.has_value(), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace cr::app
