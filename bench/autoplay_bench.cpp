// The headless game as `chromaring --headless --autoplay --seed 1` runs it: the session's step (the
// built-in player, the scene's frame, the balance probe, and drawing when the backend asks for it) on
// the headless backend, for 54,000 frames (15 minutes of play at 60 frames a second). Reported as
// frames per second and as a multiple of real time, twice in the same run: as the game runs headless
// (the backend asks for no draw list, so none is built) and with the backend recording every frame's
// draw list, as every headless run did before the backend was asked. scripts/bench divides the two.
//
// The same run counts allocations in the loop: everything the shipped binary does per frame. A frame
// counts as steady play when the game plays before and after it and nothing happened in it: no object
// created, no ball released, no score or ring health changed and no log line written (the log tells of
// events: an ad loaded in the background, a missing colour), in it or in the frame before (the HUD
// shows a new score, and starts its progress animation, in the frame after the ball scored: its Update
// runs before the balls'). Steady frames must not allocate; the other frames are where balls, labels
// and effects are created, and there allocation is expected.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "alloc_counter.h"
#include "app/session.h"
#include "game/game_manager.h"
#include "game_world.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "ring/gyro.h"

namespace {

using namespace cr;

constexpr std::uint64_t FRAMES = 54'000;

std::uint64_t MaxId(const GameObject& o) {
    std::uint64_t m = o.Id();
    for (std::size_t i = 0; i < o.ChildCount(); ++i) m = std::max(m, MaxId(o.Child(i)));
    return m;
}

std::uint64_t MaxId(const Scene& scene) {
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) m = std::max(m, MaxId(scene.Root(i)));
    return m;
}

// What a frame may change in steady play and what it may not.
struct Snapshot {
    bool playing = false;
    int score = 0, health = 0, ballsReleased = 0;
    static Snapshot Take() {
        Snapshot s;
        if (const GameManager* gm = GameManager::gm) {
            s.playing = gm->isPlaying;
            s.score = gm->Score;
            s.ballsReleased = gm->newBallsCount;
        }
        if (Gyro::g) s.health = Gyro::g->GetHealth();
        return s;
    }
    bool SameEvents(const Snapshot& o) const {
        return playing && o.playing && score == o.score && health == o.health && ballsReleased == o.ballsReleased;
    }
};

// Arg: 1 = the backend records every frame's draw list (the way before), 0 = as the game runs headless.
void BM_HeadlessAutoplay(benchmark::State& state) {
    const bool drawing = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bench::ScratchDir data(drawing ? "autoplay-drawn" : "autoplay");
        HeadlessBackend backend;
        std::string error;
        backend.Init(BackendSettings{.width = 1080, .height = 1920}, error);
        backend.RecordDrawing(drawing);
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.seed = 1;
        auto session = std::make_unique<app::Session>(
            backend, app::SessionSettings{.options = options, .dataDir = data.path, .seed = 1, .clocksFollowFrames = true});
        if (!session->Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        InputState input;
        float dt = 0;
        std::uint64_t steadyFrames = 0, steadyAllocating = 0, steadyAllocs = 0, otherAllocs = 0;
        std::uint64_t logLines = 0;
        log::Sink previousSink = log::SetSink([&logLines](std::string_view line) {
            ++logLines;
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
        std::uint64_t lastMaxId = MaxId(session->GetScene());
        bool previousEvent = true;  // the first frame follows the set-up
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        for (std::uint64_t f = 0; f < FRAMES; ++f) {
            backend.Frame(input, dt);
            const Snapshot before = Snapshot::Take();
            const std::uint64_t logged = logLines;
            const std::uint64_t a0 = bench::AllocationCount();
            session->Step(input, dt);
            const std::uint64_t allocs = bench::AllocationCount() - a0;
            const Snapshot after = Snapshot::Take();
            // No object is ever created without allocating, so the id walk is needed only then.
            bool created = false;
            if (allocs > 0) {
                const std::uint64_t m = MaxId(session->GetScene());
                created = m > lastMaxId;
                lastMaxId = m;
            }
            const bool event = created || logLines != logged || !before.SameEvents(after);
            const bool steady = !event && !previousEvent;
            previousEvent = event;
            if (steady) {
                ++steadyFrames;
                steadyAllocating += allocs > 0;
                steadyAllocs += allocs;
            } else {
                otherAllocs += allocs;
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        log::SetSink(std::move(previousSink));

        state.PauseTiming();
        state.counters["frames_per_second"] = static_cast<double>(FRAMES) / seconds;
        state.counters["x_real_time"] = static_cast<double>(FRAMES) / 60.0 / seconds;
        state.counters["frames_drawn"] = static_cast<double>(backend.FramesDrawn());
        state.counters["steady_frames"] = static_cast<double>(steadyFrames);
        state.counters["steady_frames_allocating"] = static_cast<double>(steadyAllocating);
        state.counters["steady_allocs"] = static_cast<double>(steadyAllocs);
        state.counters["event_allocs"] = static_cast<double>(otherAllocs);
        state.counters["score"] = GameManager::gm ? GameManager::gm->Score : 0;
        state.counters["level"] = GameManager::gm && GameManager::gm->levelManager ? GameManager::gm->levelManager->level : 0;
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeadlessAutoplay)->ArgName("drawing")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
