#pragma once
// The goal line of the play view: points still to go for a score goal ("20 points to go", "∞" for an
// endless level), the ring's health for a health goal ("99% health"), and the completed text in its
// own colour once the goal is met.
//
// Lives for the whole run. The points-left text is rebuilt only when the number changes; the endless
// and the health texts are cheap and set every frame.

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace cr {

class Text;

class LevelProgressUpdate : public Component {
public:
    // Scene configuration.
    Color scoreCountingColor{1, 1, 1, 1};  // points still to go, and the endless sign
    Color lifeCountingColor{1, 1, 1, 1};   // health below full
    Color completedColor{0.3f, 1, 0.4f, 1};
    Text* text = nullptr;  // the goal line; the Text on this object unless the scene sets one

    // Per run: the points left that the line shows, valid only while pointsLeftShown. The endless and
    // health texts clear the flag, so coming back to a score goal with the same points left still
    // writes the line.
    int oldProgress = 0;
    bool pointsLeftShown = false;

    void Awake() override;
    void Update() override;

    void UpdateScoreLeftGoal();
    void UpdateLifeGoal();

private:
    void Show(const std::string& line, Color c);
};

}  // namespace cr
