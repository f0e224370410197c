// What the game's sound costs. Start-up: the part of the synthesis made before the first frame (the
// click and the new-game sound; the rest is made a clip a frame afterwards) and, for scale, all of it.
// Playing: one second of a busy mix (the driving music, a sound every 50 ms, merges and the limiter at
// work) and one second of each tune alone, as multiples of real time (1 = the whole of one core).

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/sound/mixer.h"
#include "scene/music_stream.h"
#include "scene/music_track.h"
#include "scene/sounds.h"

namespace {

using namespace cr;

scene::MusicTracks Tracks() {
    const std::optional<std::string> text = Resources().LoadText("music");
    std::string error;
    return text ? scene::ReadMusic(*text, Mixer::RATE, error) : scene::MusicTracks{};
}

void BM_SoundsBeforeTheFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        scene::GameSoundMaker maker(Mixer::RATE);
        benchmark::DoNotOptimize(maker.Sounds().buttonClick->samples.data());
    }
}
BENCHMARK(BM_SoundsBeforeTheFirstFrame)->Unit(benchmark::kMillisecond);

void BM_AllSoundsAtOnce(benchmark::State& state) {
    for (auto _ : state) {
        const scene::GameSounds s = scene::SynthesizeGameSounds(Mixer::RATE);
        benchmark::DoNotOptimize(s.levelComplete->samples.data());
    }
}
BENCHMARK(BM_AllSoundsAtOnce)->Unit(benchmark::kMillisecond);

// The most a clip made after the first frame costs one frame.
void BM_LongestClipInAFrame(benchmark::State& state) {
    scene::GameSoundMaker maker(Mixer::RATE);
    for (auto _ : state) {
        state.PauseTiming();
        maker = scene::GameSoundMaker(Mixer::RATE);
        for (int i = 0; i < 14; ++i) maker.MakeNext();  // up to the level-complete sound, the longest
        state.ResumeTiming();
        if (!maker.MakeNext()) {
            state.SkipWithError("every clip was made before the one measured");
            return;
        }
    }
}
BENCHMARK(BM_LongestClipInAFrame)->Unit(benchmark::kMillisecond);

void BM_BusyMixSecond(benchmark::State& state) {
    const scene::GameSounds sounds = scene::SynthesizeGameSounds(Mixer::RATE);
    const scene::MusicTracks tracks = Tracks();
    if (!tracks.count("play")) {
        state.SkipWithError("no music file");
        return;
    }
    std::vector<std::shared_ptr<const MixerSound>> mix;
    for (const auto& c : {sounds.hit, sounds.absorbScale[3], sounds.absorbScale[7], sounds.multiplierUp, sounds.hit})
        mix.push_back(MixerSound::FromClip(*c));
    Mixer m;
    m.PlayMusic(std::make_shared<scene::MusicStream>(tracks.at("play"), Mixer::RATE));
    std::vector<float> block(Mixer::RATE / 20);
    std::size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            // Two at once now and then: they merge.
            m.Play(mix[next % mix.size()], 1, 1);
            if (i % 4 == 0) m.Play(mix[next % mix.size()], 0.8f, 1.01f);
            ++next;
            m.Render(block.data(), block.size());
        }
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_BusyMixSecond)->Unit(benchmark::kMillisecond);

void BM_MusicSecond(benchmark::State& state, const char* name) {
    const scene::MusicTracks tracks = Tracks();
    if (!tracks.count(name)) {
        state.SkipWithError("no such track");
        return;
    }
    scene::MusicStream stream(tracks.at(name), Mixer::RATE);
    std::vector<float> second(Mixer::RATE);
    for (auto _ : state) {
        stream.Render(second.data(), second.size());
        benchmark::DoNotOptimize(second.data());
    }
}
BENCHMARK_CAPTURE(BM_MusicSecond, menu, "menu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusicSecond, play, "play")->Unit(benchmark::kMillisecond);

}  // namespace
