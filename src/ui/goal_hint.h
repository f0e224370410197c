#pragma once
// The level's goal message that fades in and out at the start of a game.

#include "platform/component.h"

namespace cr {

// Stand-in until the HUD is built: it registers itself and shows nothing yet.
class GoalHint : public Component {
public:
    static inline GoalHint* gh = nullptr;

    void Awake() override;
    void OnDestroy() override;

    virtual void ShowGoalHint();
};

}  // namespace cr
