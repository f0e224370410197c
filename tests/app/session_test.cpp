// The session every front end steps: run here on the headless backend as the page runs it (no frame
// limit of its own unless given), and held against the desktop program's --summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/parse_args.h"
#include "app/session.h"
#include "platform/headless/headless_backend.h"
#include "support/fresh_dir.h"
#include "support/run_game.h"

namespace cr::app {
namespace {

namespace fs = std::filesystem;

using cr::testing::FreshDir;

using cr::testing::ParseArgs;

nlohmann::json WithoutWallClock(nlohmann::json summary) {
    summary.erase("wall_seconds");
    return summary;
}

// A session on its own headless backend, its saves in memory.
struct HeadlessSession {
    HeadlessSession(const std::string& args, std::uint64_t frameLimit, const std::string& name,
                    SessionSettings::FrameInputHook onFrameInput = {}, bool recordDrawing = false) {
        std::string error;
        EXPECT_TRUE(backend.Init({}, error)) << error;
        backend.RecordDrawing(recordDrawing);
        const Options opt = ParseArgs(args);
        session = std::make_unique<Session>(backend, SessionSettings{
                                                         .options = opt,
                                                         .dataDir = FreshDir(name),
                                                         .seed = opt.seed.value_or(1),
                                                         .clocksFollowFrames = true,
                                                         .frameLimit = frameLimit,
                                                         .onFrameInput = std::move(onFrameInput),
                                                     });
        started = session->Start(error);
        EXPECT_TRUE(started) << error;
    }

    // The desktop's loop.
    void Run() {
        InputState in;
        float dt = 0;
        while (backend.Frame(in, dt) && session->Step(in, dt)) {
        }
    }

    HeadlessBackend backend;
    std::unique_ptr<Session> session;
    bool started = false;
};

// The program and a session given the same options end in the same state: the desktop runs its frames
// through the session the page uses. The session here draws every frame, the program none: drawing
// changes nothing in the game.
TEST(Session, EndsWhereTheProgramEndsForTheSameOptions) {
    const struct {
        const char* args;
        std::uint64_t frames;
    } cases[] = {
        {"--autoplay --seed 3", 1500},
        {"--autoplay=human --seed 5 --start-level 4", 1500},
        {"--autoplay=beginner --seed 6 --start-level 20", 3000},  // the modelled player's own draws too
        {"--autoplay --seed 1 --stop-after-games 1", 20000},  // ends on the probe, long before the limit
        {"--view settings --seed 2", 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const fs::path dir = FreshDir("program");
        const fs::path file = dir / "summary.json";
        const auto r = testing::RunGameBinary(std::string("--headless ") + c.args + " --frames " +
                                              std::to_string(c.frames) + " --data-dir " + (dir / "data").string() +
                                              " --summary " + file.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(file);
        const nlohmann::json program = nlohmann::json::parse(in);

        HeadlessSession s(c.args, c.frames, "same", {}, true);
        ASSERT_TRUE(s.started);
        s.Run();
        EXPECT_GT(s.backend.FramesDrawn(), 0u);
        const nlohmann::json session = s.session->Summary();
        EXPECT_TRUE(session.at("wall_seconds").is_number());
        EXPECT_EQ(WithoutWallClock(session), WithoutWallClock(program));
    }
}

// For a backend that wants frames drawn, each frame that runs is drawn, but for the one that ends
// enough games: the run is over with it. Once over, a step runs nothing. A backend that does not want
// them (the headless one, unless asked to record) is never handed one.
TEST(Session, DrawsEveryFrameButTheOneThatEndsTheRun) {
    constexpr std::uint64_t LIMIT = 30000;
    const struct {
        const char* args;
        std::uint64_t frameLimit;
        int gamesEnded;  // 0: the run ends on the frame limit
    } cases[] = {
        {"--seed 1", 30, 0},
        {"--autoplay --seed 1", 200, 0},
        {"--autoplay --seed 1 --stop-after-games 1", LIMIT, 1},
        {"--autoplay --seed 4 --stop-after-games 2", LIMIT, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        HeadlessSession quiet(c.args, c.frameLimit, "quiet");
        ASSERT_TRUE(quiet.started);
        quiet.Run();
        EXPECT_EQ(quiet.backend.FramesDrawn(), 0u);

        HeadlessSession s(c.args, c.frameLimit, "draws", {}, true);
        ASSERT_TRUE(s.started);
        s.Run();
        const std::uint64_t frames = s.session->Frames();
        EXPECT_EQ(frames, quiet.session->Frames());
        EXPECT_EQ(s.session->GamesEnded(), c.gamesEnded);
        if (c.gamesEnded == 0) {
            EXPECT_EQ(frames, c.frameLimit);
            EXPECT_EQ(s.backend.FramesDrawn(), frames);
        } else {
            EXPECT_LT(frames, c.frameLimit);
            EXPECT_EQ(s.backend.FramesDrawn(), frames - 1);
        }

        const std::uint64_t drawn = s.backend.FramesDrawn();
        EXPECT_FALSE(s.session->Step({}, HeadlessBackend::FRAME_TIME));
        EXPECT_EQ(s.session->Frames(), frames);
        EXPECT_EQ(s.backend.FramesDrawn(), drawn);
    }
}

// What a recorder is shown is what the scene gets: every frame in order, with the built-in player's
// pointer already in it and the frame's length as the front end gave it.
TEST(Session, ShowsEachFramesInputAfterTheBuiltInPlayer) {
    constexpr std::uint64_t FRAMES = 240;
    constexpr float FRAME_TIME = 0.02f;
    for (const bool autoplay : {false, true}) {
        SCOPED_TRACE(autoplay ? "autoplay" : "no player");
        std::vector<std::uint64_t> seen;
        int presses = 0;
        bool lengthsKept = true;
        HeadlessSession s(autoplay ? "--autoplay --seed 1" : "--seed 1", FRAMES, "input",
                          [&](std::uint64_t frame, const InputState& in, float dt) {
                              seen.push_back(frame);
                              presses += in.pointerDown ? 1 : 0;
                              lengthsKept = lengthsKept && dt == FRAME_TIME;
                          });
        ASSERT_TRUE(s.started);
        InputState in;
        while (s.session->Step(in, FRAME_TIME)) {
        }
        ASSERT_EQ(seen.size(), FRAMES);
        for (std::uint64_t i = 0; i < FRAMES; ++i) ASSERT_EQ(seen[i], i);
        EXPECT_TRUE(lengthsKept);
        if (autoplay) EXPECT_GT(presses, 0) << "the player pressed play";
        else EXPECT_EQ(presses, 0);
    }
}

TEST(Session, AStartThatFailsSaysWhyAndRunsNoFrame) {
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--scene nothing", "no scene named 'nothing'"},
        {"--levels /nonexistent/levels.json", "cannot read the level file /nonexistent/levels.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        HeadlessBackend backend;
        std::string error;
        ASSERT_TRUE(backend.Init({}, error)) << error;
        Session session(backend, {.options = ParseArgs(c.args), .dataDir = FreshDir("fails")});
        EXPECT_FALSE(session.Start(error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(session.Step({}, HeadlessBackend::FRAME_TIME));
        EXPECT_EQ(session.Frames(), 0u);
        EXPECT_EQ(backend.FramesDrawn(), 0u);
        EXPECT_EQ(session.Summary().at("frames"), 0);
    }
}

// How a start went and where its run ended.
struct StartOutcome {
    bool started = false;
    std::string error;
    int steps = 0;           // start steps after the first
    std::size_t roots = 0;   // the scene's objects when the start failed
    nlohmann::json summary;  // after the run, when it started
};

// Runs `args` to its frame limit; `inSteps` starts it as the page does, a step at a time.
StartOutcome StartAndRun(const std::string& args, bool inSteps) {
    StartOutcome out;
    HeadlessBackend backend;
    EXPECT_TRUE(backend.Init({}, out.error)) << out.error;
    Session session(backend, {.options = ParseArgs(args), .dataDir = FreshDir(inSteps ? "stepped" : "whole"),
                              .seed = 9, .clocksFollowFrames = true, .frameLimit = 900});
    if (!inSteps) {
        out.started = session.Start(out.error);
    } else {
        out.started = session.StartInSteps(out.error);
        while (out.started && !session.Started()) {
            // No frame may come before the last step.
            EXPECT_FALSE(session.Step({}, HeadlessBackend::FRAME_TIME));
            out.started = session.NextStartStep(out.error);
            ++out.steps;
        }
    }
    if (!out.started) {
        out.roots = session.GetScene().RootCount();
        return out;
    }
    InputState in;
    float dt = 0;
    while (backend.Frame(in, dt) && session.Step(in, dt)) {
    }
    out.summary = WithoutWallClock(session.Summary());
    return out;
}

// The page starts a session a step per task. Started that way, a session plays exactly as one started at
// once, and a level file it cannot use is refused in the same words, before any scene object exists.
TEST(Session, AStartInStepsEndsWhereAWholeStartDoes) {
    const fs::path data = fs::path(CHROMARING_TEST_DATA) / "levels";
    const struct {
        std::string args;
        bool starts;
    } cases[] = {
        {"--autoplay --seed 4", true},
        {"--autoplay=human --seed 2 --start-level 3 --view settings", true},
        {"--debug --seed 1", true},
        {"--levels " + (data / "problems_in_two_levels.json").string(), false},
        {"--levels " + (data / "segment_in_two_arcs.json").string(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const StartOutcome whole = StartAndRun(c.args, false);
        const StartOutcome stepped = StartAndRun(c.args, true);
        EXPECT_EQ(whole.started, c.starts) << whole.error;
        EXPECT_EQ(stepped.started, c.starts) << stepped.error;
        EXPECT_EQ(stepped.error, whole.error);
        if (c.starts) {
            EXPECT_GT(stepped.steps, 20);  // in steps indeed: a level, a screen, a component at a time
            EXPECT_EQ(stepped.summary, whole.summary);
        } else {
            EXPECT_EQ(stepped.roots, 0u);  // refused before anything was built
        }
    }
}

}  // namespace
}  // namespace cr::app
