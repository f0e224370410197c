#pragma once
// Sound: clips of PCM samples in memory, music made while it plays, and the per-backend output that
// plays them. Every backend that makes sound mixes through the same mixer (platform/sound/).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

struct AudioClip {
    std::string name;
    int sampleRate = 48000;
    std::vector<std::int16_t> samples;  // mono
    // The level the clip plays at, on top of its samples: samples keep their full 16-bit precision
    // and the level sets how loud the clip is beside the others (it may be above 1).
    float gain = 1;
    // How much each play may differ from the last, so repeats do not sound mechanical: a random
    // playback-rate factor within 1 +- pitchVariation and a level within +- volumeVariationDb.
    float pitchVariation = 0;
    float volumeVariationDb = 0;

    float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
    // A hash of the sound itself (rate, level and samples, not the name): backends convert a sound once,
    // however many clips carry it, and tell two plays of the same sound apart from two sounds.
    std::uint64_t ContentKey() const;
};

// The two groups of sound the player sets a volume for.
enum class AudioBus { Effects, Music };

// Sound made while it plays (the music): the mixer asks for the next samples in order, at the mixer's
// rate (Mixer::RATE). Once handed to an output it belongs to the mixer, which may call it from its own
// sound thread: it must touch nothing of the game.
class SampleStream {
public:
    virtual ~SampleStream() = default;
    // Writes the next `count` samples (mono) into `out`.
    virtual void Render(float* out, std::size_t count) = 0;
    virtual std::string_view Name() const = 0;
};

// One per backend. A channel plays a clip once at a volume and mixes it with what it already plays.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Plays the clip once on the channel at the volume (0..1) and the playback-rate factor (1: as made).
    virtual void Play(int channel, const AudioClip& clip, float volume, float pitch) = 0;
    // Loops the music, fading over from what played before; nullptr fades the music out.
    virtual void PlayMusic(std::shared_ptr<SampleStream> music) = 0;
    // The level of a bus, 0..1; changes glide, so they never click.
    virtual void SetBusLevel(AudioBus bus, float level) = 0;
};

// Plays nothing: the default, and the output of a machine without a sound device.
class SilentAudio final : public AudioOutput {
public:
    void Play(int, const AudioClip&, float, float) override {}
    void PlayMusic(std::shared_ptr<SampleStream>) override {}
    void SetBusLevel(AudioBus, float) override {}
};

// Remembers every request (tests), or with a limit only the latest (headless runs, which may play for hours:
// a record of every sound would grow without end).
class RecordingAudio final : public AudioOutput {
public:
    struct Request {
        int channel;
        std::string clip;
        float volume;
        float pitch;
    };
    RecordingAudio() = default;
    // Keeps between limit / 2 and limit requests, the latest.
    explicit RecordingAudio(std::size_t limit) : limit_(limit) {}

    void Play(int channel, const AudioClip& clip, float volume, float pitch) override {
        // The older half goes at once, so trimming costs a constant time per request on average.
        if (limit_ > 0 && requests.size() >= limit_)
            requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(requests.size() / 2));
        requests.push_back({channel, clip.name, volume, pitch});
    }
    // The music is told by name; "" when it was stopped. Only changes are kept, so this stays small.
    void PlayMusic(std::shared_ptr<SampleStream> music) override {
        music_.push_back(music ? std::string(music->Name()) : std::string());
        if (music_.size() > 64) music_.erase(music_.begin(), music_.begin() + 32);
    }
    void SetBusLevel(AudioBus bus, float level) override { levels[static_cast<int>(bus)] = level; }

    const std::vector<std::string>& Music() const { return music_; }
    // What plays now: the name of the last music asked for, "" for none.
    std::string CurrentMusic() const { return music_.empty() ? std::string() : music_.back(); }

    std::vector<Request> requests;
    float levels[2] = {1, 1};  // by AudioBus

private:
    std::size_t limit_ = 0;  // 0: no limit
    std::vector<std::string> music_;
};

}  // namespace cr
