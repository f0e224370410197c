#include "platform/headless/headless_backend.h"

#include <algorithm>

#include <cmath>

#include "platform/log.h"

namespace cr {

bool HeadlessBackend::Init(const BackendSettings& settings, std::string&) {
    width_ = settings.width;
    height_ = settings.height;
    insets_ = settings.safeInsets;
    return true;
}

bool HeadlessBackend::Frame(InputState& input, float& deltaTime) {
    // The sounds of the last frame started at its beginning; its time is mixed now that it is over.
    if (audio_.mix) MixUntil(soundSeconds_ + frameSeconds_);
    soundSeconds_ += frameSeconds_;
    state_.NextFrame();
    if (script_) script_(frame_, state_);
    deltaTime = frameTimes_ ? frameTimes_(frame_) : FRAME_TIME;
    frameSeconds_ = deltaTime;
    ++frame_;
    input = state_;
    return !state_.quit;
}

void HeadlessBackend::Draw(const DrawList& list) {
    ++framesDrawn_;
    lastItemCount_ = list.items.size();
}

bool HeadlessBackend::SaveScreenshot(const std::string&, std::string& error) {
    error = "the headless backend draws nothing; take screenshots with the window backend";
    return false;
}

bool HeadlessBackend::RecordSound(const std::filesystem::path& file, std::string& error) {
    if (!wav_.Open(file, Mixer::RATE, error)) return false;
    audio_.mix = std::make_unique<MixingAudio>();
    // The levels asked for before the file was opened hold for the mix too.
    audio_.mix->SetBusLevel(AudioBus::Effects, audio_.record.levels[0]);
    audio_.mix->SetBusLevel(AudioBus::Music, audio_.record.levels[1]);
    soundSamples_ = static_cast<std::uint64_t>(std::llround(soundSeconds_ * Mixer::RATE));
    return true;
}

void HeadlessBackend::MixUntil(double seconds) {
    const auto until = static_cast<std::uint64_t>(std::llround(seconds * Mixer::RATE));
    if (until <= soundSamples_) return;
    mixBuffer_.resize(static_cast<std::size_t>(until - soundSamples_));
    audio_.mix->Render(mixBuffer_.data(), mixBuffer_.size());
    wav_.Write(mixBuffer_.data(), mixBuffer_.size());
    soundSamples_ = until;
}

// The frame handed out last is not mixed: the loop that asked for it stopped (a frame limit reached)
// or ran it as its last, whose sounds have only just begun.
void HeadlessBackend::Shutdown() {
    if (!audio_.mix) return;
    std::string error;
    if (!wav_.Close(error)) log::Line(error);
    audio_.mix.reset();
}

void HeadlessBackend::TeeAudio::Play(int channel, const AudioClip& clip, float volume, float pitch) {
    record.Play(channel, clip, volume, pitch);
    if (mix) mix->Play(channel, clip, volume, pitch);
}

void HeadlessBackend::TeeAudio::PlayMusic(std::shared_ptr<SampleStream> music) {
    if (mix) mix->PlayMusic(music);
    record.PlayMusic(std::move(music));
}

void HeadlessBackend::TeeAudio::SetBusLevel(AudioBus bus, float level) {
    record.SetBusLevel(bus, level);
    if (mix) mix->SetBusLevel(bus, level);
}

Rect HeadlessBackend::SafeArea() const {
    const int w = std::max(1, width_ - insets_.left - insets_.right);
    const int h = std::max(1, height_ - insets_.top - insets_.bottom);
    return {static_cast<float>(insets_.left), static_cast<float>(insets_.top), static_cast<float>(w),
            static_cast<float>(h)};
}

}  // namespace cr
