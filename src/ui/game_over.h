#pragma once
// The game-over screen: the level, the final score, the best on this level, how far the goal was (in
// words and as a bar), play again, and the way back to the main menu (an on-screen button bound to
// CameraViewMover::ShowMainMenuNextToGameOverView, or the back key).

#include "ui/best_line.h"
#include "ui/menu_view.h"

namespace cr {

class GameObject;
class Text;
class UIImage;

class GameOver : public MenuView {
public:
    static inline GameOver* go = nullptr;

    // Scene configuration.
    Text* scoreText = nullptr;
    Text* levelText = nullptr;      // "Level 4"
    BestLine best;
    Text* goalText = nullptr;       // points short of the goal, or the ring's health on a heal level
    UIImage* goalBar = nullptr;     // the share of the goal reached
    GameObject* goalMeter = nullptr;  // the bar with its track; hidden for a level without a goal number

    void Awake() override;
    void OnDestroy() override;

    // "<Score>: <final score>", and the rest from the game's result; run when the view is shown.
    void UpdateScore();
    // The same level again.
    void PlayAgain();
    // The click, then the main menu arriving from the left.
    void OnBackButton() override;
};

}  // namespace cr
