/*
 * Writes the menu's two lines from the level GameManager holds, and turns a press of play into a
 * first game or a replay. Both paths play their sound, send the camera to the play view and then
 * start the game; isFirstGame chooses between them.
 */
#include "ui/main_menu.h"

#include <string>

#include "fx/audio_controller.h"
#include "game/game_manager.h"
#include "game/best_scores.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "services/brisko_analytics.h"
#include "ui/best_line.h"
#include "ui/camera_view_mover.h"
#include "ui/texts.h"

namespace cr {
namespace {

// The number of the level a game would start now; 0 without a level to play.
int CurrentLevelNum() {
    const GameManager* game = GameManager::gm;
    return game && game->level ? game->level->levelNum : 0;
}

}  // namespace

void MainMenu::Awake() { isFirstGame = true; }

void MainMenu::Start() { UpdateLevelText(); }

void MainMenu::UpdateLevelText() {
    // Without a level both lines keep the text they have, so the 0 from CurrentLevelNum is not
    // shown as a level.
    if (!nextLevelText || !GameManager::gm || !GameManager::gm->level) return;
    nextLevelText->text = Texts::NextLevel() + ": " + std::to_string(CurrentLevelNum());
    if (bestText)
        bestText->text = BestLine::BestText(BestScores(GetScene().GetServices().prefs).Best(CurrentLevelNum()));
}

// Analytics hear of the level before the game starts.
void MainMenu::StartNewGame() {
    if (BriskoAnalytics::instance) BriskoAnalytics::instance->LevelStarted(CurrentLevelNum());
    if (isFirstGame) NewGame();
    else ReplayGame();
}

void MainMenu::NewGame() {
    if (AudioController::ac) AudioController::ac->PlayNewGame();
    if (CameraViewMover::cvm) CameraViewMover::cvm->ShowPlayView();
    if (GameManager::gm) GameManager::gm->PlayGame();
    // Cleared here and set again only by Awake, so later presses take the ReplayGame path.
    isFirstGame = false;
}

void MainMenu::ReplayGame() {
    if (AudioController::ac) AudioController::ac->PlayRetryGame();
    if (CameraViewMover::cvm) CameraViewMover::cvm->ShowPlayView();
    if (GameManager::gm) GameManager::gm->PlayAgain();
}

}  // namespace cr
