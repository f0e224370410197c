#pragma once
// The small drawings of the info screen's three how-to-play lines, one unit square at scale 1, in
// the ball colours given: the ring turning, a ball meeting its own colour beside a dead zone, and a
// healing ball with its white cross. Drawn once per set of colours.

#include <memory>

#include "platform/image.h"
#include "scene/title_lettering.h"

namespace cr::scene {

std::shared_ptr<const Sprite> TurnPicture(const TitleColors& colors);
// Leaves room on the dead zone (at DEAD_ZONE_SPOT) for the ring's own skull, laid over it.
std::shared_ptr<const Sprite> MatchPicture(const TitleColors& colors);
inline constexpr Vec2 DEAD_ZONE_SPOT{0.37f, -0.43f};
std::shared_ptr<const Sprite> HealPicture(const TitleColors& colors);

}  // namespace cr::scene
