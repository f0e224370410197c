#include "ui/pause_menu.h"

#include "fx/audio_controller.h"
#include "game/game_manager.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "ring/touch_control.h"
#include "services/brisko_analytics.h"
#include "ui/camera_view_mover.h"

namespace cr {
namespace {

void Click() {
    if (AudioController::ac) AudioController::ac->PlayButtonPressed();
}

// A press that began before the pause ended where play could not see it; the ring must not jump to
// wherever the pointer is now.
void LetGoOfTheRing() {
    if (TouchControl::tc) TouchControl::tc->LetGo();
}

}  // namespace

void PauseMenu::Awake() { pm = this; }

void PauseMenu::OnDestroy() {
    if (pm == this) pm = nullptr;
}

// Coming back from the background comes first: a back key in the same frame must not resume a game the
// player has not seen yet.
void PauseMenu::Update() {
    const GameManager* game = GameManager::gm;
    if (!game) return;
    const Input& input = GetScene().GetInput();
    if (input.KeyDown(Key::CameBack)) {
        Pause();
        return;
    }
    if (!input.KeyDown(Key::Back)) return;
    if (!CameraViewMover::cvm || !CameraViewMover::cvm->HeadsToPlayView()) return;
    if (IsPaused()) {
        Click();
        Resume();
    } else if (game->isPlaying) {
        Click();
        Pause();
    }
}

void PauseMenu::LateUpdate() { Show(); }

bool PauseMenu::IsPaused() const {
    const GameManager* game = GameManager::gm;
    return paused_ && game && game->gamesStarted == pausedGame_ && !game->isPlaying && !game->isGameOver;
}

void PauseMenu::Pause() {
    GameManager* game = GameManager::gm;
    if (!game || !game->isPlaying) return;
    game->PauseGame();
    paused_ = true;
    pausedGame_ = game->gamesStarted;
    Show();
}

void PauseMenu::Resume() {
    if (!IsPaused()) return;
    paused_ = false;
    LetGoOfTheRing();
    GameManager::gm->ResumeGame();
    Show();
}

// As the game-over screen's play again: the level is reported, the new-game sound, then PlayAgain,
// which keeps the emitter going as it does after a loss.
void PauseMenu::Restart() {
    if (!IsPaused()) return;
    LeaveGame();
    GameManager& game = *GameManager::gm;
    if (BriskoAnalytics::instance && game.level) BriskoAnalytics::instance->LevelStarted(game.level->levelNum);
    if (AudioController::ac) AudioController::ac->PlayNewGame();
    game.PlayAgain();
    Show();
}

void PauseMenu::Home() {
    if (!IsPaused()) return;
    LeaveGame();
    if (CameraViewMover::cvm) CameraViewMover::cvm->ShowMainMenu();
}

void PauseMenu::LeaveGame() {
    GameManager* game = GameManager::gm;
    if (!game || !(game->isPlaying || IsPaused())) return;
    game->PauseGame();
    game->RemoveBalls();
    LetGoOfTheRing();
    paused_ = false;
    Show();
}

void PauseMenu::Show() {
    const GameManager* game = GameManager::gm;
    if (pauseView) pauseView->SetActive(IsPaused());
    if (pauseButton) pauseButton->SetActive(game && game->isPlaying);
}

}  // namespace cr
