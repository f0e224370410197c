#include "balls/ball_score_fade_out.h"

#include <string>

#include "balls/level_color.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace cr {

void BallScoreFadeOut::ShowScore(int score, ColorType ct) {
    if (scoreText) {
        scoreText->text = std::to_string(score);
        scoreText->color = LevelColorOrGrey(ct).WithAlpha(LABEL_ALPHA);
    }
    FadeOut();
}

void BallScoreFadeOut::FadeOut() {
    SequenceHandle seq = GetScene().Tweens().NewSequence(OwnerId());
    seq.AppendInterval(TIME_TO_STAY);
    if (Text* t = scoreText) {
        seq.Append(TweenFloat([t] { return t->color.a; }, [t](float a) { t->color.a = a; }, 0.0f, FADE_OUT_TIME));
    } else {
        seq.AppendInterval(FADE_OUT_TIME);
    }
    seq.OnComplete([this] { DestroyThisObject(); });
}

void BallScoreFadeOut::DestroyThisObject() { GetScene().Destroy(Object()); }

}  // namespace cr
