/*
 * Compares the game's multiplier with the cached lastLevel on every update and rewrites the label
 * on a difference.
 */
#include "ui/level_multiplier_view_updater.h"

#include <string>

#include "game/game_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace cr {

void LevelMultiplierViewUpdater::Awake() {
    if (!text) text = Object().GetComponent<Text>();
    if (!text) log::Line("multiplier: no text element on " + Object().Name());
}

void LevelMultiplierViewUpdater::Update() {
    if (!GameManager::gm) return;
    const int m = GameManager::gm->scoreMultiplier;
    if (m != lastLevel) UpdateMultiplierText(m);
}

void LevelMultiplierViewUpdater::UpdateMultiplierText(int multiplier) {
    // Stored even when there is no text, so Update does not come back here every frame for the
    // same value.
    lastLevel = multiplier;
    if (text) text->text = "x " + std::to_string(multiplier);
}

}  // namespace cr
