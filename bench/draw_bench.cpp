// Frame cost of the window backend: the showcase scene drawn uncapped at 540 x 960 with SDL's software
// renderer on the off-screen video driver (the slowest way the game draws, and one any machine has).
// Reports the median and the worst of the frames as counters, since a frame loop is judged by both.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_backend.h"
#include "scene/showcase_scene.h"

namespace {

void BM_ShowcaseFrame(benchmark::State& state) {
    // A developer may point these at a real display; by default nothing needs one.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    cr::sdl::SdlBackend backend;
    cr::BackendSettings settings;
    settings.vsync = false;
    settings.renderer = "software";
    std::string error;
    if (!backend.Init(settings, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    cr::SceneSettings ss;
    ss.screenWidth = backend.ScreenWidth();
    ss.screenHeight = backend.ScreenHeight();
    cr::Scene scene(ss);
    cr::scene::SceneContext context;
    if (!cr::scene::BuildShowcaseScene(scene, context, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    cr::DrawList list;
    cr::InputState input;
    float dt = 0;
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        backend.Frame(input, dt);  // presents the previous frame
        scene.Frame(dt, input);
        cr::BuildDrawList(scene, list);
        backend.Draw(list);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1000.0);
    }
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        state.counters["median_ms"] = frameMs[frameMs.size() / 2];
        state.counters["worst_ms"] = frameMs.back();
    }
    state.counters["items"] = static_cast<double>(list.items.size());
    backend.Shutdown();
}
BENCHMARK(BM_ShowcaseFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
