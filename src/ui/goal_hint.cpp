/*
 * Shows the level's goal as a passing message by running one tween sequence on the text's alpha.
 * ShowGoalHint activates the object, sets the words and starts the sequence, whose completion
 * deactivates the object again. GoalTextOf is static and needs no instance, so other screens can
 * word a level's goal too.
 */
#include "ui/goal_hint.h"

#include "game/game_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ui/texts.h"

namespace cr {

void GoalHint::Awake() {
    gh = this;
    if (!text) text = Object().GetComponent<Text>();
    if (!text) log::Line("goal message: no text element on " + Object().Name());
    Object().SetActive(false);
}

void GoalHint::OnDestroy() {
    if (gh == this) gh = nullptr;
}

void GoalHint::ShowGoalHint() {
    sequence.Kill(false);
    Object().SetActive(true);
    if (!text) return;
    text->text = GetGoalText();
    // Starts from clear, since a fade cut short may have left the alpha anywhere between 0 and 1.
    text->color.a = 0;
    Text* t = text;
    // Each step runs from the alpha it finds to `end`; the hold goes from 1 to 1, so it is simply
    // a wait.
    auto alphaTo = [t](float end, float duration) {
        return TweenFloat([t] { return t->color.a; }, [t](float v) { t->color.a = v; }, end, duration);
    };
    // Bound to this object, which the text lives on or under: the fade dies with it.
    sequence = GetScene()
                   .Tweens()
                   .NewSequence(OwnerId())
                   .Append(alphaTo(1, FADE_IN_DURATION))
                   .Append(alphaTo(1, HOLD_DURATION))
                   .Append(alphaTo(0, FADE_OUT_DURATION))
                   .OnComplete([this] { DisableHint(); });
}

void GoalHint::DisableHint() { Object().SetActive(false); }

std::string GoalHint::GetGoalText() const {
    if (!GameManager::gm || !GameManager::gm->level) return {};
    return GoalTextOf(*GameManager::gm->level);
}

std::string GoalHint::GoalTextOf(const Level& level) {
    switch (level.goal) {
        case GoalType::REACH_SCORE:
            // An endless level has no number to reach; the goal line shows the same sign.
            if (level.goalScore < 0) return Texts::Format(Texts::ReachPointsGoal(), "∞");
            return Texts::Format(Texts::ReachPointsGoal(), level.goalScore);
        case GoalType::FILL_HEALTH: return Texts::HealToMax();
    }
    // Reached only by a goal value outside the two cases.
    return {};
}

}  // namespace cr
