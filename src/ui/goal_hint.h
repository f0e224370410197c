#pragma once
// The level's goal message ("Reach 500 points!", "Heal the ring to full!") that fades in at the start of
// every game, stays a moment and fades out: 0.4 s in, 3 s held, 0.5 s out, 3.9 s in all. Hidden (its
// object inactive) from creation until a game starts, and again after each showing.

#include <string>

#include "platform/component.h"
#include "platform/tween.h"

namespace cr {

class Level;

class Text;

class GoalHint : public Component {
public:
    static inline GoalHint* gh = nullptr;

    static constexpr float FADE_IN_DURATION = 0.4f;
    static constexpr float HOLD_DURATION = 3.0f;
    static constexpr float FADE_OUT_DURATION = 0.5f;

    // Scene configuration: the message; the Text on this object unless the scene sets one.
    Text* text = nullptr;

    // Per showing: the fade of the message on screen now.
    SequenceHandle sequence;

    // Registers, then hides its own object.
    void Awake() override;
    void OnDestroy() override;

    // Shows the current level's goal and fades it in and out. A showing still under way is dropped
    // first, so its end cannot hide the new one early.
    virtual void ShowGoalHint();
    void DisableHint();
    // The goal of the current level in words; empty without a level.
    std::string GetGoalText() const;
    // The goal of any level in words (the level-complete screen tells the next one's).
    static std::string GoalTextOf(const Level& level);
};

}  // namespace cr
