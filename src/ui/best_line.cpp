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
    GameObject* target = &line;
    const TweenRecipe swell = TweenFloat3(
        [target] {
            const Vec3 s = target->LocalScale();
            return std::array<float, 3>{s.x, s.y, s.z};
        },
        [target](const std::array<float, 3>& s) { target->SetLocalScale({s[0], s[1], s[2]}); },
        {PULSE_SCALE, PULSE_SCALE, 1}, PULSE_HALF, Ease::OutQuad);
    pulse_ = scene.Tweens().NewSequence(text->OwnerId()).Append(swell).SetLoops(2 * PULSE_SWELLS, LoopType::Yoyo);
    pulse_.Play();
    if (AudioController::ac) AudioController::ac->PlayMultiplierUp();
}

}  // namespace cr
