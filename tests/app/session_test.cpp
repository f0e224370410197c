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

}  // namespace
}  // namespace cr::app
