#pragma once
// The hand hint that teaches the drag: a hand swinging between -30° and +30°, shown in the first game of
// a run and hidden by the first touch. The scene builds it inactive; Show brings it up.
//
// The swing is built once and kept (it never ends and is not discarded), and restarts from -30° every
// time the hint comes up. Hiding the hint does not stop it; it is simply not drawn.

#include "platform/component.h"
#include "platform/tween.h"

namespace cr {

class GameObject;

class Hint : public Component {
public:
    static constexpr float START_ANGLE = -30.0f;  // degrees about the view axis
    static constexpr float END_ANGLE = 30.0f;
    static constexpr float SWING_DURATION = 1.2f;  // one way

    // Scene configuration: the object that turns; this object unless the scene sets one (a child of it).
    GameObject* hand = nullptr;

    // Per run: the swing, built the first time the hint comes up.
    SequenceHandle s;

    void OnEnable() override;
    // A pointer down anywhere hides the hint.
    void Update() override;

    virtual void Show();
};

}  // namespace cr
