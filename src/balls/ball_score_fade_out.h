#pragma once
// The floating score label an absorbed ball leaves behind: it shows the points in the ball's colour,
// stays a moment, fades and removes itself. It outlives the game that made it (not removed at game over).

#include "game/types.h"
#include "platform/component.h"

namespace cr {

class Text;

class BallScoreFadeOut : public Component {
public:
    static constexpr float FADE_OUT_TIME = 0.4f;  // seconds
    static constexpr float TIME_TO_STAY = 0.4f;   // seconds fully visible before the fade
    static constexpr float LABEL_ALPHA = 0.6f;

    Text* scoreText = nullptr;  // set by the "BallScore" template

    // Called once, right after the label is created.
    void ShowScore(int score, ColorType ct);

private:
    void FadeOut();
    void DestroyThisObject();
};

}  // namespace cr
