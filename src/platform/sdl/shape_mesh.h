#pragma once
// Flat shapes as triangles. Every edge that is not a straight cut gets a one-pixel soft rim: an extra
// ring of vertices whose alpha is 0, so circles look smooth without multisampling.

#include <span>

#include <SDL.h>

#include "platform/math.h"
#include "platform/sdl/geometry_batch.h"
#include "platform/item_transform.h"

namespace cr::sdl {

// The band between `inner` and `outer` (item units; inner 0 makes a disc), from `startDeg` to `endDeg`
// (0 = up, counter-clockwise). A span of 360 degrees or more is the whole ring.
void AddRingSector(GeometryBatch& batch, const ItemTransform& xf, float inner, float outer, float startDeg,
                   float endDeg, SDL_Color color);

// A convex polygon, in screen pixels (either winding).
void AddSoftConvex(GeometryBatch& batch, std::span<const Vec2> screen, SDL_Color color);

// A fan from `centre` over an open chain of screen points; only the chain's side is soft.
void AddSoftFan(GeometryBatch& batch, Vec2 centre, std::span<const Vec2> chain, SDL_Color color);

}  // namespace cr::sdl
