#include "ui/goal_hint.h"

namespace cr {

void GoalHint::Awake() { gh = this; }

void GoalHint::OnDestroy() {
    if (gh == this) gh = nullptr;
}

void GoalHint::ShowGoalHint() {}

}  // namespace cr
