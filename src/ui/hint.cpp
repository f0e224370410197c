#include "ui/hint.h"

#include "platform/game_object.h"
#include "platform/scene.h"

namespace cr {

void Hint::OnEnable() {
    if (s.IsActive()) {
        s.Restart();
    } else {
        GameObject* h = hand ? hand : &Object();
        h->SetLocalRotation(START_ANGLE);
        // From -30° up to +30° is the short way round, so a plain tween of the angle takes it.
        s = GetScene()
                .Tweens()
                .NewSequence(h->Id())
                .Append(TweenFloat([h] { return h->LocalRotation(); }, [h](float v) { h->SetLocalRotation(v); },
                                   END_ANGLE, SWING_DURATION))
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo)
                .SetAutoKill(false);
    }
    s.Play();
}

void Hint::Update() {
    if (GetScene().GetInput().PointerDown()) Object().SetActive(false);
}

void Hint::Show() { Object().SetActive(true); }

}  // namespace cr
