/*
 * Copies GameManager's score into a text element, using a frame countdown and the last shown value
 * to skip needless work.
 */
#include "ui/score_ui_updater.h"

#include <string>

#include "game/game_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace cr {

void ScoreUIUpdater::Awake() {
    if (!text) text = Object().GetComponent<Text>();
    if (!text) log::Line("score: no text element on " + Object().Name());
}

void ScoreUIUpdater::Start() { UpdateScore(0); }

void ScoreUIUpdater::Update() {
    // With a count of 10, nine frames return here and the tenth reads the score.
    if (--cframe > 0) return;
    cframe = updateEveryXFrames;
    if (!GameManager::gm) return;
    const int score = GameManager::gm->Score;
    if (score != lastValue) UpdateScore(score);
}

void ScoreUIUpdater::UpdateScore(int score) {
    lastValue = score;
    if (text) text->text = std::to_string(score);
}

}  // namespace cr
