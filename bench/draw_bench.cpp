// Frame cost of the window backend, uncapped at 540 x 960 with SDL's software renderer on the off-screen
// video driver (the slowest way the game draws, and one any machine has). Each reports the median and
// the worst of its frames as counters, since a frame loop is judged by both.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/draw/draw_list.h"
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

// A frame shaped like play: a ring of twelve coloured sectors, forty balls, and a score that changes
// every frame (so a new string is rasterised each time and old ones leave the cache).
void BM_RingAndBallsFrame(benchmark::State& state) {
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
    cr::DrawList list;
    list.orthographicSize = 5;
    list.pixelWidth = backend.ScreenWidth();
    list.pixelHeight = backend.ScreenHeight();
    for (int i = 0; i < 12; ++i) {
        cr::DrawItem& d = list.items.emplace_back();
        d.kind = cr::DrawKind::Shape;
        d.innerRadius = 1.6f;
        d.outerRadius = 2.0f;
        d.startAngle = i * 30.0f;
        d.endAngle = i * 30.0f + 28;
        d.color = {0.3f + 0.05f * i, 0.8f - 0.05f * i, 0.6f, 1};
    }
    for (int i = 0; i < 40; ++i) {
        cr::DrawItem& d = list.items.emplace_back();
        d.kind = cr::DrawKind::Shape;
        d.shape = cr::ShapeKind::Disc;
        d.outerRadius = 0.15f;
        d.position = {-2.5f + (i % 8) * 0.7f, -4.5f + (i / 8) * 0.4f, 0};
        d.color = {1, 0.4f, 0.2f, 1};
    }
    std::string score;
    cr::DrawItem& text = list.items.emplace_back();
    text.kind = cr::DrawKind::Text;
    text.text = &score;
    text.fontSize = 0.8f;
    text.position = {0, 3.5f, 0};
    cr::InputState input;
    float dt = 0;
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(state.max_iterations));
    int frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        score = std::to_string(++frame * 10);
        for (std::size_t i = 0; i < 12; ++i) list.items[i].rotation += 1.5f;
        backend.Frame(input, dt);
        backend.Draw(list);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1000.0);
    }
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        state.counters["median_ms"] = frameMs[frameMs.size() / 2];
        state.counters["worst_ms"] = frameMs.back();
    }
    backend.Shutdown();
}
BENCHMARK(BM_RingAndBallsFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
