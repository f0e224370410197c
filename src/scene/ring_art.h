#pragma once
// The ring as the scene shows it: the Gyro object with its measuring sprite, the turning object with
// twelve segments and their health displays, and the "Skull" template. All art is generated here as
// RGBA pixels that stay in memory, because the ring's hit test reads them.

#include <array>
#include <memory>

#include "platform/image.h"
#include "platform/math.h"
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

// The colours the ring, its balls and the title show, in the palette's order, so a level file's colour
// indices keep their meaning: 0 red, 1 yellow, 2 blue, 3 green, 4 magenta. Each is moved off the pure
// primary to be seen on the dark field (its arc, at the segment picture's grey, at least 3:1 against
// the ring's glow; pure blue was 1.8:1) and to keep every two of them apart for protanopia,
// deuteranopia and tritanopia as well as five colours allow: the closest two, blue and magenta for a
// protanope or deuteranope, are about 6 CIEDE2000 apart where the pure primaries had red, yellow and
// green under 1 (app/palette_check.h measures it). The coral red, golden yellow, azure and teal green
// are what that took; the shapes aid does the rest.
inline constexpr Color FromHex(unsigned rgb) {
    return {static_cast<float>(rgb >> 16 & 0xFF) / 255.0f, static_cast<float>(rgb >> 8 & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}
inline constexpr std::array<Color, 5> RING_PALETTE{
    FromHex(0xFF6670),  // red
    FromHex(0xEAB201),  // yellow
    FromHex(0x09A2FD),  // blue
    FromHex(0x0DCBB3),  // green
    FromHex(0xFF45EC),  // magenta
};

// The dead zone's tint: a dusky stone grey, the one arc without a colour. Light enough to stand 3:1
// against the field, so its extent shows, and dark enough under the bone-white skull that marks it to
// leave that 3:1 too.
inline constexpr Color DEAD_ZONE_TINT = FromHex(0xA3919A);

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
