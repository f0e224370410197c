#include "fx/game_over_border_flash.h"

#include <algorithm>
#include <cmath>

#include "game/game_data.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace cr {

void GameOverBorderFlash::Awake() {
    if (!gameOverPanel) {
        log::Line("GameOverBorderFlash: no border panel");
        return;
    }
    img = gameOverPanel->GetComponent<UIImage>();
    if (!img) log::Line("GameOverBorderFlash: the border panel has no image");
    gameOverPanel->SetActive(false);
}

void GameOverBorderFlash::Update() {
    if (gameOverPanel && gameOverPanel->ActiveSelf()) {
        runtTime += GetScene().GetTime().deltaTime;
        if (runtTime > duration)
            gameOverPanel->SetActive(false);
        else
            ApplyPulse();
    }
    if (debugKeys && GetScene().GetInput().KeyDown(Key::G)) GameOver();
}

// Reduce motion shows no pulse at all: a red border blinking up is the kind of flash it is for.
void GameOverBorderFlash::GameOver() {
    if (!gameOverPanel || GameData::ReduceMotion()) return;
    runtTime = 0;
    gameOverPanel->SetActive(true);
    // The frame that starts the pulse already shows its start (clear), not the colour of the last one.
    ApplyPulse();
}

void GameOverBorderFlash::ApplyPulse() {
    if (!img) return;
    // Past half a turn the sine goes negative; that shows as clear, so it is stored as clear.
    const float alpha = std::clamp(std::sin(runtTime * speedFactor), 0.0f, 1.0f);
    img->color = Color{1, 0, 0, alpha};
}

}  // namespace cr
