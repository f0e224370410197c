#pragma once
// Flat shapes as triangles. Every edge that is not a straight cut gets a one-pixel soft rim: an extra
// ring of vertices whose alpha is 0, so circles look smooth without multisampling (the same meshes as
// the window backend's, so both look alike).

#include <span>

#include "platform/math.h"
#include "platform/web/gl_batch.h"
#include "platform/item_transform.h"

namespace cr::web {

// The band between `inner` and `outer` (item units; inner 0 makes a disc), from `startDeg` to `endDeg`
// (0 = up, counter-clockwise). A span of 360 degrees or more is the whole ring.
void AddRingSector(GlBatch& batch, const ItemTransform& xf, float inner, float outer, float startDeg, float endDeg,
                   Rgba color);

// A convex polygon, in canvas pixels (either winding).
void AddSoftConvex(GlBatch& batch, std::span<const Vec2> screen, Rgba color);

// A fan from `centre` over an open chain of canvas points; only the chain's side is soft.
void AddSoftFan(GlBatch& batch, Vec2 centre, std::span<const Vec2> chain, Rgba color);

}  // namespace cr::web
