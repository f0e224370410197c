#pragma once
// The level environment of the live game, beside the controller that builds levels with it.

#include "game/level_environment.h"

namespace cr {

// Gyro::g for the palette and health, GameManager::gm for the score. Each question is asked of the
// instances registered at that moment, so the object outlives any one scene. Without a ring the
// palette is empty and the health 0; without a controller the score is 0.
const LevelEnvironment& RunningGameEnvironment();

}  // namespace cr
