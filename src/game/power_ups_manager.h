#pragma once
// Decides which new balls carry a health power-up: it counts the balls offered to it and attaches one
// to every n-th, drawing n anew after each power-up ball; in levels whose goal is to heal the ring every
// ball gets one. The count runs across games and restarts only with NewGame (the emitter's reset).

namespace cr {

class Ball;
class Random;
struct PowerUp;

class PowerUpsManager {
public:
    static constexpr int MIN_BALLS_BETWEEN_PU = 20;  // included
    static constexpr int MAX_BALLS_BETWEEN_PU = 40;  // excluded: the longest gap is 39 balls

    // Balls offered since the last power-up ball or the last restart.
    int lastPowerUpBallBefore = 0;
    // The value of lastPowerUpBallBefore at which the offered ball gets a power-up.
    int nextPowerBallIn = MIN_BALLS_BETWEEN_PU;

    // Draws from `random` (the scene's one source), which must outlive the manager.
    explicit PowerUpsManager(Random& random) : random_(random) {}

    // Restarts the count for the current level (GameManager::gm->level).
    void NewGame() { UpdateNextBallAfter(); }
    // Counts the ball and attaches a power-up when its turn has come.
    void TryToAddPowerUp(Ball& ball);

private:
    void AddPowerUp(Ball& ball);
    static const PowerUp* GetPowerUp();
    void UpdateNextBallAfter();

    Random& random_;
};

}  // namespace cr
