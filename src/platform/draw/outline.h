#pragma once
// Outlines of flat shapes in an item's own units, centred on (0, 0), and the cuts that fill amounts make.
// Every outline starts at the top centre and runs clockwise, which is the order a radial fill sweeps.

#include <span>
#include <vector>

#include "platform/math.h"

namespace cr {

// A w x h rectangle with corners rounded by `radius` (clamped to half the shorter side). Corner arcs get
// enough points to look round at `pixelsPerUnit`.
void RoundedRectOutline(float width, float height, float radius, float pixelsPerUnit, std::vector<Vec2>& out);

// The part of a convex outline with x <= maxX (a horizontal fill from the left edge).
void ClipRight(std::span<const Vec2> outline, float maxX, std::vector<Vec2>& out);

// The part of an outline swept by a hand turning clockwise from the top through `fraction` of a turn,
// as an open chain from the top to where the hand stops; with (0, 0) it makes a fan. The outline must be
// star-shaped about (0, 0) and start at the top centre.
void RadialChain(std::span<const Vec2> outline, float fraction, std::vector<Vec2>& out);

}  // namespace cr
