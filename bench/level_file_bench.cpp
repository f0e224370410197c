// Reading the level file and building every level in it, as the game does once before it starts (so a
// broken later level is reported at once): the file read from disk, parsed, and each entry built
// against the ring's palette.

#include <benchmark/benchmark.h>

#include <string>

#include "game/level_manager.h"
#include "platform/resources.h"
#include "ring/gyro.h"

namespace {

void BM_ReadAndValidateLevelFile(benchmark::State& state) {
    const cr::Resources resources;
    const cr::Gyro probe;  // the ring's default palette and dead-zone tint, as the game checks with
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto text = resources.LoadText("levels");
        if (!text) {
            state.SkipWithError("cannot read the level file");
            return;
        }
        bytes = text->size();
        const std::string problems = cr::ValidateLevelFile(*text, probe.availableColors, probe.deadZone);
        if (!problems.empty()) {
            state.SkipWithError(problems.c_str());
            return;
        }
        benchmark::DoNotOptimize(problems);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadAndValidateLevelFile)->Unit(benchmark::kMicrosecond);

// The same without the disk: parsing and building only.
void BM_ValidateLevelFileText(benchmark::State& state) {
    const cr::Resources resources;
    const cr::Gyro probe;
    const auto text = resources.LoadText("levels");
    if (!text) {
        state.SkipWithError("cannot read the level file");
        return;
    }
    for (auto _ : state) {
        std::string problems = cr::ValidateLevelFile(*text, probe.availableColors, probe.deadZone);
        benchmark::DoNotOptimize(problems);
    }
}
BENCHMARK(BM_ValidateLevelFileText)->Unit(benchmark::kMicrosecond);

}  // namespace
