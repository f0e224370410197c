#pragma once
// The whole game played headless by the built-in player with its sound mixed into a WAV file, as
// `--audio-out` does it, in process through the session every front end runs: for the tests that
// listen to the mix.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/session.h"
#include "platform/headless/headless_backend.h"
#include "platform/sound/wav_file.h"
#include "platform/store/prefs_store.h"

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
        app::Options options;
        options.headless = true;
        options.autoplay = s.autoplay;
        options.startLevel = s.startLevel;
        app::Session session(backend, {.options = options,
                                       .prefsStorage = std::make_unique<MemoryPrefsStorage>(s.saved),
                                       .dataDir = dir,
                                       .seed = s.seed,
                                       .clocksFollowFrames = true,
                                       .frameLimit = s.frames});
        if (!session.Start(run.error)) return run;
        InputState input;
        float dt = 0;
        while (backend.Frame(input, dt) && session.Step(input, dt)) {
        }
        if (backend.Mix()) run.stats = backend.Mix()->Stats();
        run.stateHash = session.Summary().value("state_hash", "");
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
