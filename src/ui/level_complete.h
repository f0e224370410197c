#pragma once
// The level-complete screen: the completed message, the score reached, the best on this level, the next
// level's goal, next level, and the way back to the main menu. Leaving it either way first moves the game
// on to the next level, so the main menu then offers it.

#include <string>

#include "ui/best_line.h"
#include "ui/menu_view.h"

namespace cr {

class Text;

class LevelComplete : public MenuView {
public:
    static inline LevelComplete* lc = nullptr;

    // Scene configuration.
    Text* levelCompletedText = nullptr;
    Text* scoreText = nullptr;     // "Score: 340"
    BestLine best;
    Text* nextGoalText = nullptr;  // "Next: Reach 500 points!"

    // Per showing of the screen (reset by UpdateLevel): the level has been moved on already. A second
    // press while the camera is still sliding away must not skip a level.
    bool levelAdvanced = false;

    // Registers and takes the slot left of the origin.
    void Awake() override;
    void OnDestroy() override;

    // The completed pattern with the level number, and the rest from the game's result; run when the
    // view is shown.
    void UpdateLevel();
    void PlayNextLevel();
    void BackToMainMenu();
    // The click, then BackToMainMenu.
    void OnBackButton() override;

private:
    void AdvanceLevelOnce();
    std::string NextGoal() const;
};

}  // namespace cr
