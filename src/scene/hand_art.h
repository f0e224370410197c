#pragma once
// The pointing hand that shows how to drag the ring: a right hand seen from its back, index finger up,
// the other fingers folded, the thumb along its side, and a cuff at the wrist; outlined and
// anti-aliased. The fingertip is what touches the screen; the pivot sits at the wrist, so a hand that
// rocks about its object swings from the wrist.

#include <memory>

#include "platform/image.h"

namespace cr::scene {

// Size of the picture at scale 1, world units.
inline constexpr float HAND_WIDTH = 0.8f;
inline constexpr float HAND_HEIGHT = 1.1f;
// Where the fingertip is, from the pivot at scale 1 and no turn, world units.
inline constexpr float HAND_FINGERTIP_Y = 1.03f;

// One picture for every hand of the game (shared; painted when first drawn, so read its pixels after
// Image::Ready).
std::shared_ptr<const Sprite> HandSprite();

}  // namespace cr::scene
