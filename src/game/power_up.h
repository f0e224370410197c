#pragma once
// What a ball may carry. The only kind is health: absorbed on its own colour, a health ball heals the
// arc of that colour by its size before its score counts.

#include "game/types.h"

namespace cr {

struct PowerUp {
    PowerUpType type = PowerUpType::NONE;

    // Every ball holds this one from creation until a power-up is attached.
    static const PowerUp none;
    // The one health power-up every health ball points at. A power-up is an immutable value, so a shared
    // instance serves every ball and can never dangle, whatever outlives whom.
    static const PowerUp health;
};

}  // namespace cr
