#include "fx/level_completed_effect.h"

namespace cr {

void LevelCompletedEffect::RunEffect() {}

}  // namespace cr
