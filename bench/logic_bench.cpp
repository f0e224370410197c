// Game logic of one frame: Scene::Frame on the real game scene while a game plays, with N balls in
// flight: every component's Update and LateUpdate, the tweens and timed sequences, the frame's
// bookkeeping. Nothing is drawn. The per-ball cost is the slope between the ball counts
// (scripts/bench works it out from these results); up to 40,000 balls, so that a cost that grows faster
// than the count (a walk per component, a working set past the caches) shows.
//
// Every 60 frames the balls are put back out on their starting circle, outside the timing, so no ball
// reaches the ring and each measured frame does the same work. The allocation counter covers only the
// measured frames: steady flight must not allocate.

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "game_world.h"

namespace {

void BM_GameLogicFrame(benchmark::State& state) {
    cr::bench::GameWorld w(1080, 1920, "logic");
    if (!w.Ok()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    if (!w.StartGame()) {
        state.SkipWithError("the game did not start");
        return;
    }
    w.AddBalls(static_cast<int>(state.range(0)));
    // One frame first: anything lazily set up on a ball's first frame is not steady play.
    w.Frame();
    const cr::InputState input;
    int sinceReset = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = cr::bench::AllocationCount();
        w.scene.Frame(input);
        allocations += cr::bench::AllocationCount() - before;
        if (++sinceReset == 60) {
            state.PauseTiming();
            w.PlaceBalls();
            sinceReset = 0;
            state.ResumeTiming();
        }
    }
    if (!w.AllInFlight()) state.SkipWithError("a ball reached the ring during the measurement");
    state.counters["balls"] = static_cast<double>(w.balls.size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["components"] = static_cast<double>(w.scene.ComponentCount());
}
BENCHMARK(BM_GameLogicFrame)
    ->Arg(0)->Arg(20)->Arg(200)->Arg(1000)->Arg(2000)->Arg(10000)->Arg(20000)->Arg(40000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
