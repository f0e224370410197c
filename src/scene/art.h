#pragma once
// Small tools for pictures made in code: shapes as signed distances, painted with a soft edge into the
// engine's RGBA images.

#include <functional>
#include <memory>

#include "platform/image.h"
#include "platform/math.h"

namespace cr::scene::art {

// Distance from p to a capsule (a segment a-b thickened by r); negative inside.
float Capsule(Vec2 p, Vec2 a, Vec2 b, float r);
float Circle(Vec2 p, Vec2 c, float r);
float RoundedBox(Vec2 p, Vec2 c, Vec2 halfSize, float r);

// Paints an image of w x h pixels: `shade` gets the pixel centre in units (origin at the image centre,
// y up, `pixelsPerUnit` pixels per unit) and returns the colour there.
std::shared_ptr<Image> Paint(int w, int h, float pixelsPerUnit, const std::function<Color(Vec2)>& shade);

// Coverage of a shape with a soft edge `soft` units wide: 1 inside, 0 outside.
float Cover(float distance, float soft);

}  // namespace cr::scene::art
