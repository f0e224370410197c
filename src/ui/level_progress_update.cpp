/*
 * Keeps the goal line current: on each update the level's goal type picks points left or ring
 * health, and both paths write through Show. The points path remembers its last number in
 * oldProgress and skips the rewrite while it stays the same. pointsLeftShown tells whether the
 * label still holds that number.
 */
#include "ui/level_progress_update.h"

#include <string>

#include "game/game_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ring/gyro.h"
#include "ui/texts.h"

namespace cr {

namespace {
constexpr const char* ENDLESS = "∞";
}  // namespace

void LevelProgressUpdate::Awake() {
    if (!text) text = Object().GetComponent<Text>();
    if (!text) log::Line("goal line: no text element on " + Object().Name());
}

void LevelProgressUpdate::Update() {
    if (!GameManager::gm || !GameManager::gm->level) return;
    switch (GameManager::gm->level->goal) {
        case GoalType::REACH_SCORE: UpdateScoreLeftGoal(); break;
        case GoalType::FILL_HEALTH: UpdateLifeGoal(); break;
    }
}

void LevelProgressUpdate::UpdateScoreLeftGoal() {
    const GameManager& gm = *GameManager::gm;
    const int goalScore = gm.level->goalScore;
    if (goalScore < 0) {
        Show(ENDLESS, scoreCountingColor);
        pointsLeftShown = false;
        return;
    }
    // The goal is not negative here and the score never is, so the difference cannot overflow.
    const int left = goalScore - gm.Score;
    // After an endless or heal level the label holds other words, so an equal number alone is no
    // reason to skip.
    if (pointsLeftShown && left == oldProgress) return;
    // With a goal of 500, a score of 499 shows 1 left; 500 or more leaves 0 or less and reads as
    // completed.
    if (left < 1) Show(Texts::Completed(), completedColor);
    else Show(std::to_string(left) + " " + Texts::LevelScoreHUD(), scoreCountingColor);
    oldProgress = left;
    pointsLeftShown = true;
}

void LevelProgressUpdate::UpdateLifeGoal() {
    pointsLeftShown = false;
    if (!Gyro::g) return;
    const int h = Gyro::g->GetHealth();
    // 99 still shows as a percentage; completed starts at 100.
    if (h <= 99) Show(std::to_string(h) + "% " + Texts::LevelLifeHUD(), lifeCountingColor);
    else Show(Texts::Completed(), completedColor);
}

void LevelProgressUpdate::Show(const std::string& line, Color c) {
    if (!text) return;
    text->text = line;
    text->color = c;
}

}  // namespace cr
