#include "platform/web/web_audio.h"

#include <emscripten.h>

namespace cr::web {
namespace {

// clang-format off
EM_JS(void, cr_web_audio_attach, (int rate), {
    var a = Module.crAudio = {context: null, suspended: false, next: 0};
    var unlock = function() {
        try {
            var Context = window.AudioContext || window.webkitAudioContext;
            if (!a.context && Context) {
                // The mixer's own rate where the browser allows it; else the browser converts each buffer.
                try { a.context = new Context({sampleRate: rate}); } catch (e) { a.context = new Context(); }
            }
            if (a.context && a.context.state === "suspended" && !a.suspended) a.context.resume();
        } catch (e) {
            console.log("chromaring: no sound (" + e + ")");
        }
    };
    ["pointerdown", "touchend", "mousedown", "keydown"].forEach(function(name) {
        window.addEventListener(name, unlock, true);
    });
});

// Seconds of sound queued ahead of the page's clock; -1 while the page cannot sound.
EM_JS(double, cr_web_audio_ahead, (), {
    var a = Module.crAudio;
    var c = a && a.context;
    if (!c || c.state !== "running") return -1;
    return Math.max(0, a.next - c.currentTime);
});

EM_JS(void, cr_web_audio_queue, (const float* samples, int count, int rate), {
    var a = Module.crAudio;
    var c = a.context;
    var buffer = c.createBuffer(1, count, rate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    var source = c.createBufferSource();
    source.buffer = buffer;
    source.connect(c.destination);
    // Back to back with the one before; after a gap (a stalled page) from a moment from now.
    if (a.next < c.currentTime + 0.005) a.next = c.currentTime + 0.02;
    source.start(a.next);
    a.next += count / rate;
});

EM_JS(void, cr_web_audio_suspend, (int suspended), {
    var a = Module.crAudio;
    if (!a) return;
    a.suspended = !!suspended;
    if (!a.context) return;
    if (suspended) a.context.suspend(); else a.context.resume();
});
// clang-format on

bool Awake() { return cr_web_audio_ahead() >= 0; }

}  // namespace

void WebAudio::Attach() {
    if (attached_) return;
    attached_ = true;
    cr_web_audio_attach(Mixer::RATE);
}

void WebAudio::Suspend(bool suspended) {
    if (attached_) cr_web_audio_suspend(suspended ? 1 : 0);
}

void WebAudio::Pump() {
    if (!attached_) return;
    double ahead = cr_web_audio_ahead();
    if (ahead < 0) return;
    while (ahead < LEAD_SECONDS) {
        mix_.Render(buffer_.data(), buffer_.size());
        cr_web_audio_queue(buffer_.data(), static_cast<int>(buffer_.size()), Mixer::RATE);
        ++queued_;
        ahead = cr_web_audio_ahead();
    }
}

void WebAudio::Play(int channel, const AudioClip& clip, float volume, float pitch) {
    // Before the sound is awake the mix does not move, so an effect would sound late, all at once.
    if (!attached_ || !Awake()) return;
    mix_.Play(channel, clip, volume, pitch);
    ++played_;
}

void WebAudio::PlayMusic(std::shared_ptr<SampleStream> music) { mix_.PlayMusic(std::move(music)); }

void WebAudio::SetBusLevel(AudioBus bus, float level) { mix_.SetBusLevel(bus, level); }

}  // namespace cr::web
