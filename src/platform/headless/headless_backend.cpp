#include "platform/headless/headless_backend.h"

namespace cr {

bool HeadlessBackend::Init(const BackendSettings& settings, std::string&) {
    width_ = settings.width;
    height_ = settings.height;
    return true;
}

bool HeadlessBackend::Frame(InputState& input, float& deltaTime) {
    state_.NextFrame();
    if (script_) script_(frame_, state_);
    deltaTime = frameTimes_ ? frameTimes_(frame_) : FRAME_TIME;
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

}  // namespace cr
