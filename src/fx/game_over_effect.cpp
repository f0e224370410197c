#include "fx/game_over_effect.h"

namespace cr {

void GameOverEffect::RunAfterWave() {}
void GameOverEffect::RunInitialBlast() {}

}  // namespace cr
