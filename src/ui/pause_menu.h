#pragma once
// The pause. During play the pause button and the back key stop the game (GameManager::PauseGame: the
// balls hold still, every countdown waits) and show the pause screen over the dimmed play field. Resume
// goes on exactly where the game stood; Restart plays the level again as play again does; Home leaves
// the game for the main menu. The back key on the pause screen resumes. A game that comes back from the
// background (Key::CameBack) is paused the same way; the player resumes when ready.
//
// Sits on the play field's canvas, so it hears the keys whenever the play field is on; the pause screen
// (pauseView) is on only while the game stands paused. The back key is its own only while the camera
// is on the play field or on its way there; elsewhere it belongs to the menu screens.

#include "platform/component.h"

namespace cr {

class GameObject;

class PauseMenu : public Component {
public:
    static inline PauseMenu* pm = nullptr;

    // ---- scene configuration
    GameObject* pauseView = nullptr;    // the screen over the play field: on while paused
    GameObject* pauseButton = nullptr;  // on the play field: shown while a game plays

    void Awake() override;
    void Update() override;
    // The pause screen and the pause button follow the game.
    void LateUpdate() override;
    void OnDestroy() override;

    // The game stands paused: paused here, and neither resumed, left, ended nor replaced by another
    // game since.
    bool IsPaused() const;

    // A game in play stops under the pause screen; anything else is left as it is.
    void Pause();
    // The paused game plays on.
    void Resume();
    // The paused game is dropped and the level starts again: its balls go, then play again.
    void Restart();
    // The paused game is left and the camera goes to the main menu.
    void Home();
    // A game in play or paused is over for good without an ending: play stops, its balls go, the pause
    // screen goes. The level and everything saved stay as they are; the next play starts a new game.
    void LeaveGame();

private:
    void Show();

    // ---- per pause: the game it holds (GameManager::gamesStarted when it was paused)
    bool paused_ = false;
    int pausedGame_ = 0;
};

}  // namespace cr
