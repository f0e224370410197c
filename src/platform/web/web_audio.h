#pragma once
// Sound through the page's WebAudio. An engine channel is a name, not a voice: every clip plays on a
// source node of its own, so a new clip on a busy channel mixes with the one still sounding. Browsers
// let a page make sound only after the player has touched it, so the audio context is made (or woken)
// by the first touch, click or key; a sound asked for before that is not played.

#include <cstdint>
#include <unordered_map>

#include "platform/audio.h"

namespace cr::web {

class WebAudio final : public AudioOutput {
public:
    // Installs the page's unlock handlers. Once per page.
    void Attach();
    // Stops time for the sounds while the tab is hidden, and lets it run again.
    void Suspend(bool suspended);

    void Play(int channel, const AudioClip& clip, float volume) override;

    // Clips handed to the page so far: each clip's samples cross over once.
    std::size_t ClipsKnown() const { return ids_.size(); }
    // Sounds the page started.
    std::size_t Played() const { return played_; }

private:
    int IdFor(const AudioClip& clip);

    bool attached_ = false;
    // Keyed by the clip's content, so a clip rebuilt at the same address cannot play a stale sound.
    std::unordered_map<std::uint64_t, int> ids_;
    std::size_t played_ = 0;
};

}  // namespace cr::web
