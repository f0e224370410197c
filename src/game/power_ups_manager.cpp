#include "game/power_ups_manager.h"

#include "balls/ball.h"
#include "game/game_manager.h"
#include "game/power_up.h"
#include "platform/random.h"

namespace cr {

void PowerUpsManager::TryToAddPowerUp(Ball& ball) {
    ++lastPowerUpBallBefore;
    if (lastPowerUpBallBefore == nextPowerBallIn) AddPowerUp(ball);
}

void PowerUpsManager::AddPowerUp(Ball& ball) {
    ball.SetPowerUp(GetPowerUp());
    UpdateNextBallAfter();
}

const PowerUp* PowerUpsManager::GetPowerUp() { return &PowerUp::health; }

// In a level won by healing the ring every ball heals; elsewhere the gap is drawn anew each time.
void PowerUpsManager::UpdateNextBallAfter() {
    lastPowerUpBallBefore = 0;
    const Level* level = GameManager::gm ? GameManager::gm->level.get() : nullptr;
    if (level && level->goal == GoalType::FILL_HEALTH)
        nextPowerBallIn = 1;
    else
        nextPowerBallIn = random_.Range(MIN_BALLS_BETWEEN_PU, MAX_BALLS_BETWEEN_PU);
}

}  // namespace cr
