#pragma once
// The whole game played headless by the built-in player with its sound mixed into a WAV file, as
// `--audio-out` does it, in process: for the tests that listen to the mix.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/autoplay.h"
#include "app/balance.h"
#include "platform/draw/draw_list.h"
#include "platform/headless/headless_backend.h"
#include "platform/scene.h"
#include "platform/sound/wav_file.h"
#include "platform/store/prefs_store.h"
#include "scene/game_scene.h"
#include "scene/run_stats.h"

namespace cr::testing {

struct SoundRunSettings {
    std::uint32_t seed = 1;
    std::optional<int> startLevel;
    std::uint64_t frames = 600;
    PrefMap saved;  // what prefs.json holds at the start
    bool autoplay = true;
    bool record = true;  // false: the same run without a sound file
};

struct SoundRun {
    std::vector<float> samples;  // the WAV's, mono at 48 kHz
    int rate = 0;
    std::string stateHash;
    std::string error;
    MixerStats stats;
};

inline SoundRun RecordGameSound(const SoundRunSettings& s, const std::string& name) {
    SoundRun run;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("chromaring-sound-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path wav = dir / "run.wav";
    {
        HeadlessBackend backend;
        std::string error;
        backend.Init(BackendSettings{.width = 1080, .height = 1920}, error);
        if (s.record && !backend.RecordSound(wav, error)) {
            run.error = error;
            return run;
        }
        Scene scene(SceneSettings{.screenWidth = 1080, .screenHeight = 1920, .seed = s.seed});
        PrefsStore prefs(std::make_unique<MemoryPrefsStorage>(s.saved));
        scene.GetServices().prefs = &prefs;
        scene.GetServices().audio = &backend.Audio();
        scene::SceneContext ctx;
        ctx.headless = true;
        ctx.autoplay = s.autoplay;
        ctx.dataDir = dir;
        auto game = scene::BuildGameScene(scene, ctx, run.error);
        if (!game) return run;
        BalanceProbe probe(scene, s.startLevel, std::nullopt);
        std::unique_ptr<AutoPlayer> player;
        if (s.autoplay) player = std::make_unique<AutoPlayer>(scene, AutoPlaySettings{});
        DrawList list;
        InputState input;
        float dt = 0;
        for (std::uint64_t f = 0; f < s.frames; ++f) {
            if (!backend.Frame(input, dt)) break;
            game->BeforeFrame(input);
            if (player) player->BeforeFrame(input);
            scene.Frame(dt, input);
            probe.AfterFrame();
            BuildDrawList(scene, list);
            backend.Draw(list);
        }
        if (backend.Mix()) run.stats = backend.Mix()->Stats();
        if (scene::RunStats::stats) run.stateHash = scene::RunStats::stats->StateHash();
        backend.Shutdown();
    }
    std::string error;
    if (!s.record) {
    } else if (auto data = ReadWav(wav, error)) {
        run.samples = std::move(data->samples);
        run.rate = data->rate;
    } else {
        run.error = error;
    }
    std::filesystem::remove_all(dir);
    return run;
}

}  // namespace cr::testing
