#pragma once
// The game-over screen: the final score, play again, and the way back to the main menu (an on-screen
// button bound to CameraViewMover::ShowMainMenuNextToGameOverView, or the back key).

#include "ui/menu_view.h"

namespace cr {

class Text;

class GameOver : public MenuView {
public:
    static inline GameOver* go = nullptr;

    // Scene configuration.
    Text* scoreText = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // "<Score>: <final score>"; run when the view is shown.
    void UpdateScore();
    // The same level again.
    void PlayAgain();
    // The click, then the main menu arriving from the left.
    void OnBackButton() override;
};

}  // namespace cr
