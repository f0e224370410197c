/*
 * Fills a label's text and colours once, then hands the rest of its life to a tween sequence that
 * waits, fades and destroys the object. The tween drives alpha_, which SetAlpha copies to the text
 * and its edge together.
 */
#include "balls/ball_score_fade_out.h"

#include <string>

#include "balls/level_color.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace cr {

void BallScoreFadeOut::ShowScore(int score, ColorType ct) {
    const Color level = LevelColorOrGrey(ct);
    if (scoreText) {
        scoreText->text = std::to_string(score);
        scoreText->color = edge.empty() ? level.WithAlpha(LABEL_ALPHA) : Lerp(level, Color{1, 1, 1, 1}, LIGHT_FILL);
    }
    const Color dark{level.r * (1 - EDGE_SHADE), level.g * (1 - EDGE_SHADE), level.b * (1 - EDGE_SHADE), 1};
    for (Text* t : edge) {
        t->text = scoreText ? scoreText->text : std::to_string(score);
        t->color = dark;
    }
    // Without an edge the fade starts from 0.6, so the text does not jump to full strength first.
    alpha_ = scoreText ? scoreText->color.a : 1;
    FadeOut();
}

void BallScoreFadeOut::SetAlpha(float a) {
    alpha_ = a;
    if (scoreText) scoreText->color.a = a;
    for (Text* t : edge) t->color.a = a;
}

void BallScoreFadeOut::FadeOut() {
    SequenceHandle seq = GetScene().Tweens().NewSequence(OwnerId());
    seq.AppendInterval(TIME_TO_STAY);
    if (scoreText || !edge.empty()) {
        seq.Append(TweenFloat([this] { return alpha_; }, [this](float a) { SetAlpha(a); }, 0.0f, FADE_OUT_TIME));
    } else {
        // With nothing to fade, an equal wait still keeps the object for 0.8 s.
        seq.AppendInterval(FADE_OUT_TIME);
    }
    seq.OnComplete([this] { DestroyThisObject(); });
}

void BallScoreFadeOut::DestroyThisObject() { GetScene().Destroy(Object()); }

}  // namespace cr
