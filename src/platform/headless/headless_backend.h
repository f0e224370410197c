#pragma once
// The backend without a window: fixed 1/60 s frames, a fixed screen size, input from a script, and a
// record of which sounds were asked for and, for those that ask (RecordDrawing), of what was drawn.
// Tests, autoplay, replays and benchmarks run the real scene through it.
//
// Implemented features:
//  [X] Back key: whatever the script presses, as any other key.
//  [X] Sound: a record of the latest requests (RecordingAudio); asked to, it also mixes them, through
//      the mixer the window build uses, into a WAV file, each frame adding its own time of samples, so
//      a run always sounds the same.
//  [X] Safe area: the screen less the insets it is given (BackendSettings::safeInsets).
//  [X] URLs: named in the log (LoggingUrlOpener); nothing opens.
//  [X] Drawing on request: while RecordDrawing is on, every frame's draw list comes to Draw, which
//      counts frames and items; otherwise the session builds no draw list at all.
// Missing features:
//  [ ] Window: none; the screen is only the size Init is given.
//  [ ] CPU/GPU painter: none; Draw paints nothing.
//  [ ] Screenshot: SaveScreenshot always refuses (take them with the window backend).
//  [ ] Background pause: there is no background to go to; every frame runs.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sound/mixing_audio.h"
#include "platform/sound/wav_file.h"

namespace cr {

class HeadlessBackend final : public Backend {
public:
    // Called before each frame with the frame number (from 0) and the input to fill; what it leaves
    // is the frame's input. Edges (down, up, keys) are cleared between frames, the held state is kept.
    using Script = std::function<void(std::uint64_t frame, InputState& input)>;

    static constexpr float FRAME_TIME = 1.0f / 60.0f;

    bool Init(const BackendSettings& settings, std::string& error) override;
    bool Frame(InputState& input, float& deltaTime) override;
    // Only while recording: otherwise nothing is drawn, and the frames are not even put into a list.
    bool WantsDrawList() const override { return recordDrawing_; }
    void Draw(const DrawList& list) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    // The screen less the insets Init was given.
    Rect SafeArea() const override;
    AudioOutput& Audio() override { return audio_; }
    UrlOpener& Urls() override { return urls_; }
    // Finishes the sound file, if one is written.
    void Shutdown() override;

    // From now on every sound, the music included, is mixed into `file` (48 kHz, 16-bit, mono).
    bool RecordSound(const std::filesystem::path& file, std::string& error);
    // The mix itself while a sound file is written (else nullptr).
    MixingAudio* Mix() { return audio_.mix.get(); }

    void SetScript(Script script) { script_ = std::move(script); }
    // Asks for every frame's draw list (off by default), for tests and tools that look at what was drawn.
    void RecordDrawing(bool on) { recordDrawing_ = on; }
    // Replays of window runs give every frame its recorded length; by default frames are 1/60 s.
    void SetFrameTimes(std::function<float(std::uint64_t frame)> times) { frameTimes_ = std::move(times); }
    std::uint64_t FramesRun() const { return frame_; }
    std::uint64_t FramesDrawn() const { return framesDrawn_; }  // while recording
    std::size_t LastItemCount() const { return lastItemCount_; }
    const RecordingAudio& Sounds() const { return audio_.record; }
    RecordingAudio& Sounds() { return audio_.record; }

private:
    // Every request is recorded; while a sound file is written it is mixed as well.
    struct TeeAudio final : AudioOutput {
        void Play(int channel, const AudioClip& clip, float volume, float pitch) override;
        void PlayMusic(std::shared_ptr<SampleStream> music) override;
        void SetBusLevel(AudioBus bus, float level) override;
        RecordingAudio record{4096};  // the latest sounds only: a long run must not grow without end
        std::unique_ptr<MixingAudio> mix;
    };
    // Mixes the sound up to `seconds` of the run into the file.
    void MixUntil(double seconds);

    int width_ = 1080, height_ = 1920;
    BackendSettings::Insets insets_;
    Script script_;
    std::function<float(std::uint64_t)> frameTimes_;
    InputState state_;
    std::uint64_t frame_ = 0;
    bool recordDrawing_ = false;
    std::uint64_t framesDrawn_ = 0;
    std::size_t lastItemCount_ = 0;
    TeeAudio audio_;
    WavWriter wav_;
    double soundSeconds_ = 0;      // the run's time up to the start of this frame
    double frameSeconds_ = 0;      // this frame's time, mixed at the start of the next
    std::uint64_t soundSamples_ = 0;
    std::vector<float> mixBuffer_;
    LoggingUrlOpener urls_;
};

}  // namespace cr
