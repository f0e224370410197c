#include "ui/best_line.h"

#include <array>
#include <string>

#include "fx/audio_controller.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ui/texts.h"

namespace cr {
namespace {

// Two swells of the line, quick enough to be over before the player reaches for a button.
constexpr float PULSE_SCALE = 1.18f;
constexpr float PULSE_HALF = 0.16f;  // seconds up, and as long back down
constexpr int PULSE_SWELLS = 2;
constexpr float PULSE_DELAY = 0.45f;  // about the camera's slide onto the screen

}  // namespace

std::string BestLine::BestText(int best) {
    return best > 0 ? Texts::BestScore() + ": " + std::to_string(best) : std::string();
}

void BestLine::Show(const GameResult& result, Scene& scene) {
    if (!text) return;
    GameObject& line = text->Object();
    pulse_.Kill(false);
    line.SetLocalScale(Vec3::One());
    if (!result.newBest) {
        text->text = BestText(result.best);
        text->color = plainColor;
        return;
    }
    text->text = Texts::NewBest();
    text->color = highlightColor;
    // The swells start as the screen comes to rest, where the player sees them, with the chime.
    GameObject* target = &line;
    const auto swellTo = [target](float scale) {
        return TweenFloat3(
            [target] {
                const Vec3 s = target->LocalScale();
                return std::array<float, 3>{s.x, s.y, s.z};
            },
            [target](const std::array<float, 3>& s) { target->SetLocalScale({s[0], s[1], s[2]}); },
            {scale, scale, 1}, PULSE_HALF, Ease::OutQuad);
    };
    pulse_ = scene.Tweens().NewSequence(text->OwnerId()).AppendInterval(PULSE_DELAY).AppendCallback([] {
        if (AudioController::ac) AudioController::ac->PlayMultiplierUp();
    });
    for (int i = 0; i < PULSE_SWELLS; ++i) pulse_.Append(swellTo(PULSE_SCALE)).Append(swellTo(1));
    pulse_.Play();
}

}  // namespace cr
