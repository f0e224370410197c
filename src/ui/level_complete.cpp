#include "ui/level_complete.h"

#include <exception>
#include <string>

#include "fx/audio_controller.h"
#include "game/game_manager.h"
#include "platform/ui.h"
#include "services/brisko_analytics.h"
#include "ui/camera_view_mover.h"
#include "ui/goal_hint.h"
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
    GameManager* game = GameManager::gm;
    if (!game || !game->level) return;
    if (levelCompletedText) levelCompletedText->text = Texts::Format(Texts::LevelCompleted(), game->level->levelNum);
    if (scoreText) scoreText->text = Texts::Score() + ": " + std::to_string(game->Score);
    best.Show(game->lastResult, GetScene());
    if (nextGoalText) nextGoalText->text = NextGoal();
}

// The level the player moves on to is still the one after the current (leaving the screen advances).
std::string LevelComplete::NextGoal() const {
    const GameManager* game = GameManager::gm;
    if (!game->levelManager) return {};
    try {
        const auto next = game->levelManager->GetLevelAt(game->levelManager->level + 1);
        return Texts::Format(Texts::NextGoal(), GoalHint::GoalTextOf(*next));
    } catch (const std::exception&) {
        return {};  // the game says so when the player gets there; the line just stays empty
    }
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
