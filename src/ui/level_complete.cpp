#include "ui/level_complete.h"

#include "fx/audio_controller.h"
#include "game/game_manager.h"
#include "platform/ui.h"
#include "services/brisko_analytics.h"
#include "ui/camera_view_mover.h"
#include "ui/texts.h"

namespace cr {

void LevelComplete::Awake() {
    lc = this;
    PositionViewOnTheLeftSide();
}

void LevelComplete::OnDestroy() {
    if (lc == this) lc = nullptr;
}

void LevelComplete::UpdateLevel() {
    levelAdvanced = false;
    if (!levelCompletedText || !GameManager::gm || !GameManager::gm->level) return;
    levelCompletedText->text = Texts::Format(Texts::LevelCompleted(), GameManager::gm->level->levelNum);
}

// Analytics hear of the level just entered, after the game has started.
void LevelComplete::PlayNextLevel() {
    AdvanceLevelOnce();
    if (AudioController::ac) AudioController::ac->PlayNewGame();
    if (CameraViewMover::cvm) CameraViewMover::cvm->ShowPlayView();
    GameManager* game = GameManager::gm;
    if (!game) return;
    game->PlayAgain();
    if (BriskoAnalytics::instance && game->level) BriskoAnalytics::instance->LevelStarted(game->level->levelNum);
}

void LevelComplete::BackToMainMenu() {
    AdvanceLevelOnce();
    if (CameraViewMover::cvm) CameraViewMover::cvm->ShowMainMenuNextToLevelCompleteView();
}

void LevelComplete::OnBackButton() {
    if (AudioController::ac) AudioController::ac->PlayButtonPressed();
    BackToMainMenu();
}

void LevelComplete::AdvanceLevelOnce() {
    if (levelAdvanced) return;
    levelAdvanced = true;
    if (GameManager::gm) GameManager::gm->LevelComplete();
}

}  // namespace cr
