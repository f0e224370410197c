#pragma once
// The celebration played at the ring when a level is completed; carried by copies of the template
// "LevelCompletedEffect". A copy plays once: a glare fades in, grows, fades out, and then removes the
// whole copy.

#include "platform/component.h"

namespace cr {

class GameObject;

class LevelCompletedEffect : public Component {
public:
    static constexpr float GLARE_IN_TIME = 0.1f;
    static constexpr float GLARE_GROW_TIME = 0.4f;
    static constexpr float GLARE_OUT_TIME = 0.5f;
    static constexpr float GLARE_END_SCALE = 1.7f;  // uniform; the template chooses the starting scale
    // With reduce motion on: the glare does not grow, and fades in and out softly over the same second.
    static constexpr float GENTLE_PEAK_ALPHA = 0.45f;

    // ---- template configuration
    GameObject* glare = nullptr;  // an object with a SpriteRenderer, faded by its alpha and scaled
    // G replays the effect on every copy that exists. The scene turns this off outside debug runs.
    bool debugKeys = true;

    void Update() override;

    // Plays the glare and, when it is out, destroys the effect object. Calling it again while a glare
    // plays starts a second one; whichever finishes first removes the copy and drops the other.
    // Virtual so a test of the game flow can watch the call.
    virtual void RunEffect();
};

}  // namespace cr
