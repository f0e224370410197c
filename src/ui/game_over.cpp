/*
 * Fills the end-of-game texts and goal bar from the game manager's score and last result, and
 * handles the two ways on: another game, or the main menu. Awake publishes the instance in go and
 * OnDestroy withdraws it. Nothing here refreshes by itself, so UpdateScore has to run once the
 * result is in. Scene pointers may be null; the part they stand for is then skipped.
 */
#include "ui/game_over.h"

#include <algorithm>
#include <string>

#include "fx/audio_controller.h"
#include "game/game_manager.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "ring/arc.h"
#include "services/brisko_analytics.h"
#include "ui/camera_view_mover.h"
#include "ui/texts.h"

namespace cr {

void GameOver::Awake() { go = this; }

void GameOver::OnDestroy() {
    // Another instance may have registered since, and its pointer must survive this one's end.
    if (go == this) go = nullptr;
}

void GameOver::UpdateScore() {
    if (!GameManager::gm) return;
    if (scoreText) scoreText->text = Texts::Score() + ": " + std::to_string(GameManager::gm->Score);
    const GameResult& r = GameManager::gm->lastResult;
    if (levelText) levelText->text = r.levelNum > 0 ? Texts::Format(Texts::LevelNumber(), r.levelNum) : "";
    best.Show(r, GetScene());

    // How close it was: the points still missing, or how far the ring was healed.
    std::string words;
    float reached = 0;
    bool meter = true;
    if (r.goal == GoalType::FILL_HEALTH) {
        words = Texts::Format(Texts::RingHealthReached(), r.ringHealth);
        // Cast before dividing: as integers, anything below full health would give 0.
        reached = static_cast<float>(r.ringHealth) / static_cast<float>(Arc::MAX_HEALTH);
    } else if (r.goalScore > 0) {
        // With 340 points of 500 the words say 160 and the bar gets 0.68; a score past the goal
        // reads as 0 missing and a full bar.
        words = Texts::Format(Texts::PointsShort(), std::max(0, r.goalScore - r.score));
        reached = static_cast<float>(r.score) / static_cast<float>(r.goalScore);
    } else {
        meter = false;  // an endless level has no goal to fall short of
    }
    if (goalText) goalText->text = words;
    if (goalBar) goalBar->fillAmount = std::clamp(reached, 0.0f, 1.0f);
    // A result without a level number hides the bar too, even when it has a goal.
    if (goalMeter) goalMeter->SetActive(meter && r.levelNum > 0);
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
