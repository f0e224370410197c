#pragma once
// The ring as the scene shows it: the Gyro object with its measuring sprite, the turning object with
// twelve segments and their health displays, and the "Skull" template. All art is generated here as
// RGBA pixels that stay in memory, because the ring's hit test reads them.

#include <memory>

#include "platform/image.h"
#include "platform/scene.h"

namespace cr::scene {

// Ring geometry, world units at scale 1. The band must hold the probe point of every ball: a ball
// tests the point two of its radii ahead of where it touches, and it touches once its centre is closer
// than 0.8 x its radius + the ring radius. The probe therefore lands at ring radius - 1.2 x ball radius,
// minus at most one frame's travel: 1.5 - 1.2 x 0.15 = 1.32 for the smallest ball and
// 1.5 - 1.2 x 0.26 = 1.19 for the largest, and a frame at 3 units/s and 1/60 s moves 0.05 more, so
// the probe stays in 1.14..1.32. A band from 1.0 to 1.5 holds it with margin on both sides.
inline constexpr int RING_SEGMENTS = 12;
inline constexpr float RING_SEGMENT_DEGREES = 360.0f / RING_SEGMENTS;
inline constexpr float RING_OUTER_RADIUS = 1.5f;
inline constexpr float RING_INNER_RADIUS = 1.0f;
// Transparent gap between two neighbouring segments, measured across (parallel edges).
inline constexpr float RING_SEGMENT_GAP = 0.04f;
// 200 pixels per unit: one pixel is 0.005 units, so the hit test is exact to far less than a ball.
inline constexpr float RING_PIXELS_PER_UNIT = 200;
// How dark the ring shows an arc's colour: the segment picture is at least this grey under its tint
// (brighter towards its edges), and lost health lays a shade of this alpha over the band.
inline constexpr float RING_SEGMENT_GREY = 0.80f;
inline constexpr float RING_LIFE_SHADE_ALPHA = 0.62f;

// Creates the ring under `parent`: "Gyro" (Gyro + the measuring SpriteRenderer `spr`) holding
// "Rotator" (TouchControl) with segments "SubArc 0".."SubArc 11", segment k at local rotation k x 30°,
// each with SpriteRenderer, ColorPerPixelDetectionWithRotation, SubArc and a "Life" child display.
// Registers the "Skull" and "ColorSymbol" templates when the scene has none. Components are added,
// not yet created: the caller runs scene.AwakePending() once the rest of the scene is in (the ring
// before GameManager).
GameObject& BuildRing(Scene& scene, GameObject* parent = nullptr);

// Registers "Skull": a skull pictogram that, at rotation 0 about the ring centre, sits on the middle
// of segment 0's band.
void RegisterSkullTemplate(Scene& scene);

// Registers "ColorSymbol": the colour-blind aid's mark for an arc. At rotation 0 about the ring centre
// it sits on the middle of segment 0's band; its child "Symbol" (ColorSymbolMark) stays upright while
// the ring turns. BuildRing registers it when the scene has none.
void RegisterColorSymbolTemplate(Scene& scene);

// The one segment picture, shared by all twelve (each is turned by its object): the band's 30° piece
// centred on straight up, in a tight texture rectangle, with its pivot at the ring centre below it.
std::shared_ptr<const Sprite> SegmentSprite();
std::shared_ptr<const Sprite> SkullSprite();

}  // namespace cr::scene
