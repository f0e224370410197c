#include "ui/game_over.h"

#include <string>

#include "fx/audio_controller.h"
#include "game/game_manager.h"
#include "platform/ui.h"
#include "services/brisko_analytics.h"
#include "ui/camera_view_mover.h"
#include "ui/texts.h"

namespace cr {

void GameOver::Awake() { go = this; }

void GameOver::OnDestroy() {
    if (go == this) go = nullptr;
}

void GameOver::UpdateScore() {
    if (!scoreText || !GameManager::gm) return;
    scoreText->text = Texts::Score() + ": " + std::to_string(GameManager::gm->Score);
}

// Analytics hear of the level before the game starts.
void GameOver::PlayAgain() {
    GameManager* game = GameManager::gm;
    if (BriskoAnalytics::instance && game && game->level) BriskoAnalytics::instance->LevelStarted(game->level->levelNum);
    if (AudioController::ac) AudioController::ac->PlayNewGame();
    if (CameraViewMover::cvm) CameraViewMover::cvm->ShowPlayView();
    if (game) game->PlayAgain();
}

void GameOver::OnBackButton() {
    if (AudioController::ac) AudioController::ac->PlayButtonPressed();
    if (CameraViewMover* views = CameraViewMover::cvm) {
        views->UpdateMainMenuLevelText();
        views->ShowMainMenuOnTheLeft(views->gameOverView);
    }
}

}  // namespace cr
