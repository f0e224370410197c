#pragma once
// The floating score label an absorbed ball leaves behind: it shows the points in the ball's colour,
// stays a moment, fades and removes itself. It outlives the game that made it (not removed at game over).
//
// Two looks. Without an edge the text is the level colour at LABEL_ALPHA. With an edge (the scene's
// label has one) the text is a pale tint of the level colour at full strength over copies of it in a
// deep shade of that colour, offset all round: light on dark reads on the dark field, on a ball, on
// any arc, where a see-through ball colour on the dark field did not (a blue or red label was about
// 2:1).

#include <vector>

#include "game/types.h"
#include "platform/component.h"

namespace cr {

class Text;

class BallScoreFadeOut : public Component {
public:
    static constexpr float FADE_OUT_TIME = 0.4f;  // seconds
    static constexpr float TIME_TO_STAY = 0.4f;   // seconds fully visible before the fade
    static constexpr float LABEL_ALPHA = 0.6f;
    // With an edge: how far the text goes from the level colour towards white, and the edge towards black.
    static constexpr float LIGHT_FILL = 0.6f;
    static constexpr float EDGE_SHADE = 0.85f;

    Text* scoreText = nullptr;  // set by the "BallScore" template
    std::vector<Text*> edge;    // the edge's copies, drawn under scoreText; empty: no edge

    // Called once, right after the label is created.
    void ShowScore(int score, ColorType ct);

private:
    void FadeOut();
    void DestroyThisObject();
    void SetAlpha(float a);

    float alpha_ = 1;  // of the whole label while it fades
};

}  // namespace cr
