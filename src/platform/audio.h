#pragma once
// Sound: clips of PCM samples in memory, and the per-backend output that plays them on numbered channels.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cr {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono
    float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
    // A hash of the sound itself (rate and samples, not the name): backends convert a sound once,
    // however many clips carry it.
    std::uint64_t ContentKey() const;
};

// One per backend. A channel plays a clip once at a volume and mixes it with what it already plays.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Plays the clip once on the channel at the volume (0..1).
    virtual void Play(int channel, const AudioClip& clip, float volume) = 0;
};

// Plays nothing: the default, and the output of a machine without a sound device.
class SilentAudio final : public AudioOutput {
public:
    void Play(int, const AudioClip&, float) override {}
};

// Remembers every request (tests), or with a limit only the latest (headless runs, which may play for hours:
// a record of every sound would grow without end).
class RecordingAudio final : public AudioOutput {
public:
    struct Request {
        int channel;
        std::string clip;
        float volume;
    };
    RecordingAudio() = default;
    // Keeps between limit / 2 and limit requests, the latest.
    explicit RecordingAudio(std::size_t limit) : limit_(limit) {}

    void Play(int channel, const AudioClip& clip, float volume) override {
        // The older half goes at once, so trimming costs a constant time per request on average.
        if (limit_ > 0 && requests.size() >= limit_)
            requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(requests.size() / 2));
        requests.push_back({channel, clip.name, volume});
    }
    std::vector<Request> requests;

private:
    std::size_t limit_ = 0;  // 0: no limit
};

}  // namespace cr
