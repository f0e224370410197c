#include "platform/web/web_audio.h"

#include <algorithm>

#include <emscripten.h>

namespace cr::web {
namespace {

// clang-format off
EM_JS(void, cr_web_audio_attach, (), {
    var a = Module.crAudio = {context: null, clips: [], suspended: false};
    var unlock = function() {
        try {
            var Context = window.AudioContext || window.webkitAudioContext;
            if (!a.context && Context) a.context = new Context();
            if (a.context && a.context.state === "suspended" && !a.suspended) a.context.resume();
        } catch (e) {
            console.log("chromaring: no sound (" + e + ")");
        }
    };
    ["pointerdown", "touchend", "mousedown", "keydown"].forEach(function(name) {
        window.addEventListener(name, unlock, true);
    });
});

EM_JS(int, cr_web_audio_clip, (const short* samples, int count, int rate), {
    var a = Module.crAudio;
    var data = new Float32Array(count);
    var src = HEAP16.subarray(samples >> 1, (samples >> 1) + count);
    for (var i = 0; i < count; ++i) data[i] = src[i] / 32768;
    a.clips.push({data: data, rate: rate, buffer: null});
    return a.clips.length - 1;
});

EM_JS(int, cr_web_audio_play, (int id, float volume), {
    var a = Module.crAudio;
    var c = a && a.context;
    if (!c || c.state !== "running") return 0;
    var clip = a.clips[id];
    if (!clip.buffer) {
        clip.buffer = c.createBuffer(1, clip.data.length, clip.rate);
        clip.buffer.getChannelData(0).set(clip.data);
    }
    var source = c.createBufferSource();
    source.buffer = clip.buffer;
    var gain = c.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(c.destination);
    source.start();
    return 1;
});

EM_JS(void, cr_web_audio_suspend, (int suspended), {
    var a = Module.crAudio;
    if (!a) return;
    a.suspended = !!suspended;
    if (!a.context) return;
    if (suspended) a.context.suspend(); else a.context.resume();
});
// clang-format on

}  // namespace

void WebAudio::Attach() {
    if (attached_) return;
    attached_ = true;
    cr_web_audio_attach();
}

void WebAudio::Suspend(bool suspended) {
    if (attached_) cr_web_audio_suspend(suspended ? 1 : 0);
}

void WebAudio::Play(int, const AudioClip& clip, float volume) {
    if (!attached_ || clip.samples.empty() || clip.sampleRate <= 0) return;
    if (cr_web_audio_play(IdFor(clip), std::clamp(volume, 0.0f, 1.0f))) ++played_;
}

int WebAudio::IdFor(const AudioClip& clip) {
    const std::uint64_t key = clip.ContentKey();
    if (auto it = ids_.find(key); it != ids_.end()) return it->second;
    const int id = cr_web_audio_clip(clip.samples.data(), static_cast<int>(clip.samples.size()), clip.sampleRate);
    ids_.emplace(key, id);
    return id;
}

}  // namespace cr::web
