/*
 * Answers a level's questions from the ring and controller registered at the moment of each call,
 * keeping no state of its own.
 */
#include "game/running_game.h"

#include <vector>

#include "game/game_manager.h"
#include "ring/gyro.h"

namespace cr {
namespace {

class RunningGame final : public LevelEnvironment {
public:
    const std::vector<Color>& Palette() const override {
        // Palette returns a reference, so the empty fallback is static: a local one would be gone
        // on return.
        static const std::vector<Color> NO_PALETTE;
        return Gyro::g ? Gyro::g->availableColors : NO_PALETTE;
    }
    Color DeadZone() const override { return Gyro::g ? Gyro::g->deadZone : Color{}; }
    int RingHealth() const override { return Gyro::g ? Gyro::g->GetHealth() : 0; }
    int Score() const override { return GameManager::gm ? GameManager::gm->Score : 0; }
};

}  // namespace

const LevelEnvironment& RunningGameEnvironment() {
    static const RunningGame RUNNING_GAME;
    return RUNNING_GAME;
}

}  // namespace cr
