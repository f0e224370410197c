// One frame of play as a player sees it: the real game scene on the window backend (540 x 960 and
// larger phone screens) with SDL's software renderer and vsync off, a game running, the ring, 20 balls
// with their trails on screen, and the HUD. The frame is the whole loop body of the game: present the
// previous frame and poll input, the scene's frame, the draw list, and drawing.
//
// The video driver is SDL's off-screen one unless SDL_VIDEODRIVER says otherwise (scripts/bench also
// runs this under Xvfb with the x11 driver). Each benchmark reports the median, the 99th percentile and
// the worst of its 600 frames, how many strings the text cache rasterised during them (a steady HUD
// rasterises none), and the items drawn.
//
// The CPU painter keeps what it drew between frames, so a ring standing still costs less than one the
// player is turning: the second variant turns it by about 3 degrees every frame (half a turn a second,
// a brisk drag), which makes every segment anew each frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "alloc_counter.h"
#include "game_world.h"
#include "platform/draw/draw_list.h"
#include "platform/sdl/sdl_backend.h"
#include "ring/gyro.h"
#include "ring/touch_control.h"

namespace {

using namespace cr;

constexpr int BALLS = 20;
// About half a turn a second at 60 frames; not a divisor of the 30 degrees between segments, so no
// segment ever comes to stand where another stood before (as when a finger turns the ring).
constexpr float TURN_PER_FRAME = 2.9537f;

// Balls on screen: from above and below the ring within the game's launch cone, between the ring and
// the edge of the view, so every body and trail is drawn.
void PlaceOnScreen(bench::GameWorld& w) {
    for (std::size_t i = 0; i < w.balls.size(); ++i) {
        const float spread = static_cast<float>((i * 7) % 40) - 20.0f;
        const float angle = (i % 2 ? 180.0f : 0.0f) + spread;
        const float distance = 2.8f + 0.15f * static_cast<float>(i % 10);
        w.balls[i]->SetAtAngle(angle, distance);
    }
}

void BM_PlayViewFrame(benchmark::State& state) {
    // A developer may point these at a real display; by default nothing needs one.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sdl::SdlBackend backend;
    BackendSettings settings;
    settings.width = static_cast<int>(state.range(0));
    settings.height = static_cast<int>(state.range(1));
    settings.vsync = false;
    settings.renderer = "software";
    std::string error;
    if (!backend.Init(settings, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        bench::GameWorld w(backend.ScreenWidth(), backend.ScreenHeight(), "draw");
        if (!w.Ok() || !w.StartGame()) {
            state.SkipWithError(w.Ok() ? "the game did not start" : w.error.c_str());
            backend.Shutdown();
            return;
        }
        w.AddBalls(BALLS);
        PlaceOnScreen(w);
        const bool turning = state.range(2) != 0;
        GameObject* rotator = Gyro::g ? Gyro::g->rotator : nullptr;
        if (turning && !rotator) {
            state.SkipWithError("the ring has no turning object");
            backend.Shutdown();
            return;
        }
        DrawList list;
        InputState input;
        float dt = 0;
        // Frames first: the textures of the ring, balls and HUD strings are made on first sight. A
        // game starts with the ring spinning on its own; a steady frame is one after it has come to
        // rest, and after the CPU painter has seen the hint's hand (which turns to and fro all the
        // time) through a whole swing, so the storage of its old stamps fits its new ones: three
        // seconds at rest.
        const auto* touch = TouchControl::tc;
        int restFor = 0;
        for (int i = 0; restFor < 180 && i < 1200; ++i) {
            restFor = touch && touch->speed != 0 ? 0 : restFor + 1;
            if (i % 30 == 29) PlaceOnScreen(w);
            backend.Frame(input, dt);
            w.Frame();
            BuildDrawList(w.scene, list);
            backend.Draw(list);
        }
        // Turning: a second of it first, so the stamp cache has settled into making each frame's arcs in
        // the storage of the last frame's, and the frames measured are the ones a turning game goes on with.
        for (int i = 0; turning && i < 60; ++i) {
            if (i % 30 == 0) PlaceOnScreen(w);
            rotator->Rotate(TURN_PER_FRAME);
            backend.Frame(input, dt);
            w.scene.Frame(InputState{});
            BuildDrawList(w.scene, list);
            backend.Draw(list);
        }
        if (turning) PlaceOnScreen(w);
        const std::uint64_t rendersBefore = backend.Texts().Renders();
        std::vector<double> frameMs;
        frameMs.reserve(static_cast<std::size_t>(state.max_iterations));
        std::uint64_t allocations = 0;
        std::uint64_t stampsMade = 0;
        double changed = 0, touched = 0;
        int sinceReset = 0;
        for (auto _ : state) {
            const std::uint64_t a0 = bench::AllocationCount();
            const auto start = std::chrono::steady_clock::now();
            if (turning) rotator->Rotate(TURN_PER_FRAME);
            backend.Frame(input, dt);  // presents the previous frame
            // Fixed game time: the balls move as at 60 frames a second however fast this runs.
            w.scene.Frame(InputState{});
            BuildDrawList(w.scene, list);
            backend.Draw(list);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += bench::AllocationCount() - a0;
            stampsMade += backend.LastPaint().made;
            changed += static_cast<double>(backend.LastPaint().changedPixels);
            touched += static_cast<double>(backend.LastPaint().changedPixels + backend.LastPaint().stampPixels);
            state.SetIterationTime(seconds);
            frameMs.push_back(seconds * 1000.0);
            // Outside the measured time: before any ball reaches the ring, all go back out.
            if (++sinceReset == 30) {
                PlaceOnScreen(w);
                sinceReset = 0;
            }
        }
        if (!w.AllInFlight()) state.SkipWithError("a ball reached the ring during the measurement");
        std::sort(frameMs.begin(), frameMs.end());
        if (!frameMs.empty()) {
            state.counters["median_ms"] = frameMs[frameMs.size() / 2];
            // The frame 99 in a hundred are no slower than (the 594th of 600, the seventh slowest).
            state.counters["p99_ms"] = frameMs[(frameMs.size() * 99 + 99) / 100 - 1];
            state.counters["worst_ms"] = frameMs.back();
        }
        state.counters["text_renders"] = static_cast<double>(backend.Texts().Renders() - rendersBefore);
        state.counters["items"] = static_cast<double>(list.items.size());
        state.counters["drawn"] = static_cast<double>(backend.LastPaint().drawn);
        state.counters["stamps_made_per_frame"] = static_cast<double>(stampsMade) / static_cast<double>(state.iterations());
        // The share of the frame's pixels drawn anew (the rest the window kept from the last frame).
        state.counters["changed_share"] = changed / static_cast<double>(state.iterations()) /
                                          (static_cast<double>(settings.width) * static_cast<double>(settings.height));
        // What drawing moves through memory: every pixel drawn anew written once, every stamp pixel over
        // it (the background picture's included) read once.
        state.counters["drawn_mb_per_frame"] = touched * 4 / 1e6 / static_cast<double>(state.iterations());
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
        // What the stamp cache holds after the last frame (a turning ring's old angles should not pile up).
        state.counters["stamp_mb"] = static_cast<double>(backend.LastPaint().stampBytes) / 1e6;
    }
    backend.Shutdown();
}
// The game's own window and phone screens up to 1440 x 2560 (the frame floor, in paint_bench.cpp, is
// measured at the same sizes), steady and turning; the scene is laid out for each screen.
void PlayFrameSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "turning"});
    for (auto [w, h] : {std::pair{540, 960}, {900, 1600}, {1080, 1920}, {1080, 2340}, {1170, 2532}, {1440, 2560}})
        for (int turning : {0, 1}) b->Args({w, h, turning});
}
BENCHMARK(BM_PlayViewFrame)
    ->Apply(PlayFrameSizes)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
