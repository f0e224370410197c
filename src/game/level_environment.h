#pragma once
// What a level asks of the running game: the ring's palette and dead-zone colour (to resolve its colour
// set), the ring's health and the controller's score (to tell whether its goal is reached). Behind an
// interface so a level file can be checked, and levels tested, without a ring or a controller; the live
// game's answers are RunningGameEnvironment (game/running_game.h).

#include <utility>
#include <vector>

#include "platform/math.h"

namespace cr {

class LevelEnvironment {
public:
    virtual ~LevelEnvironment() = default;
    virtual const std::vector<Color>& Palette() const = 0;
    virtual Color DeadZone() const = 0;
    // The ring's health, 100 = full.
    virtual int RingHealth() const = 0;
    virtual int Score() const = 0;
};

// Fixed answers: the level checker, and tests that set health and score by hand.
class FixedLevelEnvironment final : public LevelEnvironment {
public:
    FixedLevelEnvironment() = default;
    FixedLevelEnvironment(std::vector<Color> palette, Color deadZone)
        : palette(std::move(palette)), deadZone(deadZone) {}

    const std::vector<Color>& Palette() const override { return palette; }
    Color DeadZone() const override { return deadZone; }
    int RingHealth() const override { return health; }
    int Score() const override { return score; }

    std::vector<Color> palette;
    Color deadZone;
    int health = 0;
    int score = 0;
};

}  // namespace cr
