#pragma once
// The main menu: the next-level line and the play button. The first play of a run starts the game as
// it stands after loading; every later play goes through PlayAgain, which also resets score and ring.

#include "ui/menu_view.h"

namespace cr {

class Text;

class MainMenu : public MenuView {
public:
    // Scene configuration.
    Text* nextLevelText = nullptr;
    Text* bestText = nullptr;  // the best on that level; empty until the player has one

    // Per run: true until the first NewGame.
    bool isFirstGame = true;

    void Awake() override;
    void Start() override;

    // "<NextLevel>: <level number>" and that level's best; also run whenever the camera is about to
    // return to the menu.
    void UpdateLevelText();
    // The play button.
    void StartNewGame();
    void NewGame();
    void ReplayGame();
};

}  // namespace cr
