#include "platform/sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace cr {
namespace {

float Gain(float db) { return std::pow(10.0f, db / 20.0f); }

constexpr int STEAL_FADE = 240;          // 5 ms: a voice that gives way fades instead of clicking
constexpr int GAIN_RAMP = 240;           // a merged voice grows louder over 5 ms
constexpr float MUSIC_FADE_IN = 0.05f;   // seconds; the tracks bring their own swell
constexpr float MUSIC_FADE_OUT = 0.8f;
constexpr float LEVEL_SECONDS = 0.02f;   // volume changes glide over about this long
constexpr float DUCK_FULL = 0.25f;       // the effects' envelope at which the music is fully ducked

float Seconds(float s) { return s * static_cast<float>(Mixer::RATE); }

// Four-point Hermite interpolation between b and c.
float Hermite(float a, float b, float c, float d, float t) {
    const float c1 = 0.5f * (c - a);
    const float c2 = a - 2.5f * b + 2.0f * c - 0.5f * d;
    const float c3 = 0.5f * (d - a) + 1.5f * (b - c);
    return ((c3 * t + c2) * t + c1) * t + b;
}

}  // namespace

std::shared_ptr<const MixerSound> MixerSound::FromClip(const AudioClip& clip) {
    auto s = std::make_shared<MixerSound>();
    s->rate = clip.sampleRate > 0 ? clip.sampleRate : Mixer::RATE;
    s->key = clip.ContentKey();
    s->samples.reserve(clip.samples.size());
    const float scale = clip.gain / 32768.0f;
    for (std::int16_t v : clip.samples) s->samples.push_back(static_cast<float>(v) * scale);
    return s;
}

void Mixer::Level::Step(float share) {
    if (value == target) return;
    value += (target - value) * share;
    if (std::fabs(target - value) < 1e-4f) value = target;  // -80 dB from where it goes: there
}

Mixer::Mixer()
    : levelShare_(1.0f - std::exp(-1.0f / Seconds(LEVEL_SECONDS))),
      duckAttack_(1.0f - std::exp(-1.0f / Seconds(0.005f))),
      duckRelease_(1.0f - std::exp(-1.0f / Seconds(0.3f))) {
    streams_.reserve(4);
}

int Mixer::VoicesPlaying() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound != nullptr; }));
}

int Mixer::MusicStreams() const { return static_cast<int>(streams_.size()); }

Mixer::Voice* Mixer::FreeSlot() {
    Voice* free = nullptr;
    Voice* oldest = nullptr;
    Voice* nearestEnd = nullptr;
    int live = 0;
    for (Voice& v : voices_) {
        if (!v.sound) {
            if (!free) free = &v;
        } else if (v.fadeLeft < 0) {
            ++live;
            if (!oldest || v.start < oldest->start) oldest = &v;
        } else if (!nearestEnd || v.fadeLeft < nearestEnd->fadeLeft) {
            nearestEnd = &v;
        }
    }
    // The newest sound is the one the player just caused, so with every voice busy the oldest gives
    // way, fading out in a few milliseconds in a slot kept for that.
    if (live >= MAX_VOICES && oldest) {
        oldest->fadeLeft = STEAL_FADE;
        ++stats_.stolen;
    }
    if (free) return free;
    // Even those slots are all fading: the one nearest its end is cut short.
    if (nearestEnd) nearestEnd->sound.reset();
    return nearestEnd;
}

void Mixer::Play(std::shared_ptr<const MixerSound> sound, float volume, float pitch) {
    if (!sound || sound->samples.empty() || !(volume > 0) || !(pitch > 0)) return;
    const std::uint64_t now = stats_.samples;
    const auto window = static_cast<std::uint64_t>(MERGE_SECONDS * RATE);
    for (Voice& v : voices_) {
        // Near enough in pitch that it is the same sound: the small variation of each play, not a
        // step of a scale (which is a different clip anyway).
        if (v.sound && v.fadeLeft < 0 && v.sound->key == sound->key && v.start + window >= now &&
            std::fabs(std::log2(pitch / v.pitch)) <= 1.5f / 12.0f) {
            // Louder as more sounds are (power sum), but never more than 3 dB above the loudest of them.
            v.loudest = std::max(v.loudest, volume);
            v.target = std::min(std::sqrt(v.target * v.target + volume * volume), v.loudest * 1.41421356f);
            ++stats_.merged;
            return;
        }
    }
    Voice* slot = FreeSlot();
    if (!slot) return;
    *slot = Voice{};
    slot->sound = std::move(sound);
    slot->pitch = pitch;
    slot->step = static_cast<double>(slot->sound->rate) / RATE * pitch;
    slot->gain = slot->target = slot->loudest = volume;
    slot->start = now;
    ++stats_.voicesStarted;
}

void Mixer::PlayMusic(std::shared_ptr<SampleStream> music) {
    for (Stream& s : streams_) s.step = -1.0f / Seconds(MUSIC_FADE_OUT);
    if (!music) return;
    // A track can come back while an older one still fades; the oldest of the fading goes at once.
    if (streams_.size() >= 3) streams_.erase(streams_.begin());
    streams_.push_back({std::move(music), 0.0f, 1.0f / Seconds(MUSIC_FADE_IN)});
}

void Mixer::SetBusLevel(AudioBus bus, float level) {
    level = std::clamp(std::isfinite(level) ? level : 0.0f, 0.0f, 1.0f);
    (bus == AudioBus::Effects ? effects_ : musicLevel_).target = level;
}

void Mixer::MixVoice(Voice& v, float* fx, std::size_t count) {
    const std::vector<float>& s = v.sound->samples;
    const std::size_t size = s.size();
    const float rampStep = 1.0f / GAIN_RAMP;
    for (std::size_t i = 0; i < count; ++i) {
        if (v.gain != v.target) {
            const float d = v.target - v.gain;
            v.gain = std::fabs(d) <= rampStep * v.target ? v.target : v.gain + std::copysign(rampStep * v.target, d);
        }
        float fade = 1;
        if (v.fadeLeft >= 0) {
            if (v.fadeLeft == 0) {
                v.sound.reset();
                return;
            }
            fade = static_cast<float>(v.fadeLeft--) / STEAL_FADE;
        }
        float x;
        if (v.step == 1.0) {
            const auto k = static_cast<std::size_t>(v.position);
            if (k >= size) {
                v.sound.reset();
                return;
            }
            x = s[k];
        } else {
            const auto k = static_cast<std::size_t>(v.position);
            if (k >= size) {
                v.sound.reset();
                return;
            }
            const float t = static_cast<float>(v.position - static_cast<double>(k));
            const float a = k > 0 ? s[k - 1] : 0.0f;
            const float c = k + 1 < size ? s[k + 1] : 0.0f;
            const float d = k + 2 < size ? s[k + 2] : 0.0f;
            x = Hermite(a, s[k], c, d, t);
        }
        fx[i] += x * v.gain * fade;
        v.position += v.step;
    }
}

void Mixer::MixMusic(float* music, std::size_t count) {
    for (auto it = streams_.begin(); it != streams_.end();) {
        Stream& st = *it;
        st.music->Render(scratch_.data(), count);
        for (std::size_t i = 0; i < count; ++i) {
            st.gain = std::clamp(st.gain + st.step, 0.0f, 1.0f);
            music[i] += scratch_[i] * st.gain;
        }
        if (st.step < 0 && st.gain == 0) it = streams_.erase(it);
        else ++it;
    }
}

void Mixer::RenderBlock(float* out, std::size_t count) {
    std::fill_n(fx_.data(), count, 0.0f);
    std::fill_n(music_.data(), count, 0.0f);
    for (Voice& v : voices_)
        if (v.sound) MixVoice(v, fx_.data(), count);
    if (!streams_.empty()) MixMusic(music_.data(), count);

    static const float headroom = Gain(EFFECTS_HEADROOM_DB);
    static const float musicBus = Gain(MUSIC_BUS_DB);
    static const float duckDepth = 1.0f - Gain(DUCK_DB);
    for (std::size_t i = 0; i < count; ++i) {
        effects_.Step(levelShare_);
        musicLevel_.Step(levelShare_);
        const float fx = fx_[i] * headroom * effects_.value;
        // The music gives way while effects sound, and comes back over a third of a second.
        const float level = std::fabs(fx);
        duckEnv_ += (level - duckEnv_) * (level > duckEnv_ ? duckAttack_ : duckRelease_);
        const float duck = 1.0f - duckDepth * std::min(1.0f, duckEnv_ / DUCK_FULL);
        out[i] = fx + music_[i] * musicBus * musicLevel_.value * duck;
    }
    limiter_.Process(out, count);
    stats_.samples += count;
    stats_.lowestLimiterGain = limiter_.LowestGain();
}

void Mixer::Render(float* out, std::size_t count) {
    while (count > 0) {
        const std::size_t n = std::min(count, BLOCK);
        RenderBlock(out, n);
        out += n;
        count -= n;
    }
}

}  // namespace cr
