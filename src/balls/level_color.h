#pragma once
// Tinting balls and labels with the current level's colours.

#include "game/types.h"
#include "platform/math.h"

namespace cr {

// Shown for a colour type the level has no colour for, so the ball still reads as a ball.
inline constexpr Color NEUTRAL_GREY{0.5f, 0.5f, 0.5f, 1.0f};

// The current level's colour for the type. A type beyond the level's colour set (a pattern with fixed
// colours in a level with fewer) writes one log line and gives NEUTRAL_GREY instead of failing.
Color LevelColorOrGrey(ColorType type);

}  // namespace cr
