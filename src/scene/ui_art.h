#pragma once
// The interface's generated art and colours: the calm background behind every view, the icons of the
// round buttons, and the few colours every screen shares. Pictures are made once and shared.

#include <memory>

#include "platform/image.h"
#include "platform/math.h"

namespace cr::scene {

// ---- colours of the interface
inline constexpr Color UI_TEXT{0.93f, 0.95f, 1.0f, 1};         // captions and labels on dark
inline constexpr Color UI_TEXT_MUTED{0.62f, 0.67f, 0.80f, 1};  // secondary lines
inline constexpr Color UI_PANEL{0.16f, 0.18f, 0.28f, 1};       // face of secondary buttons and rows
inline constexpr Color UI_PRIMARY{0.95f, 0.96f, 1.0f, 1};      // face of the button that plays
inline constexpr Color UI_ON_PRIMARY{0.08f, 0.09f, 0.16f, 1};  // label and icon on the primary face
inline constexpr Color UI_SHADOW{0.01f, 0.01f, 0.03f, 0.75f};  // the ledge under every button
inline constexpr Color UI_SWITCH_ON{0.30f, 0.78f, 0.52f, 1};   // track of a switch that is on
inline constexpr Color UI_CARD{0.075f, 0.085f, 0.16f, 1};       // a screen that stands over the play field
inline constexpr Color PAUSE_DIM{0.02f, 0.025f, 0.06f, 0.8f};   // over the play field around that screen

// A colour moved towards white by `towardsWhite` (0..1), or towards black by `by`; alpha is kept.
inline Color Lighter(Color c, float towardsWhite) { return Lerp(c, Color{1, 1, 1, c.a}, towardsWhite); }
inline Color Darker(Color c, float by) { return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a}; }

// ---- draw order: the background behind everything, the interface above the play field
inline constexpr int BACKGROUND_ORDER = -1000;
inline constexpr int BACKGROUND_COVER_ORDER = 30;  // over the balls (20), under the HUD and the screens
inline constexpr int UI_SHADOW_ORDER = 110;
inline constexpr int UI_FACE_ORDER = 111;
inline constexpr int UI_CONTENT_ORDER = 112;  // labels and icons on a face, captions
// A screen that stands over the play field (the pause) is lifted by this much, above the HUD (150) and
// the effects (up to 300), under ads.
inline constexpr int OVERLAY_LIFT = 300;

enum class Icon { Play, Retry, Home, Gear, Info, Back, Pause };

// A vertical gradient, lighter at the top, with a soft vignette, BACKGROUND_HEIGHT units high and
// BACKGROUND_WIDTH wide at scale 1 (the view of a 9:16 screen at orthographic size 5), meant to be
// stretched to the view by BackgroundResizer.
inline constexpr float BACKGROUND_WIDTH = 5.625f;
inline constexpr float BACKGROUND_HEIGHT = 10.0f;
std::shared_ptr<const Sprite> BackgroundSprite();
// The same picture painted anew: with the loop that does eight pixels a step where the machine has it
// (`vector`), or the plain one. The bytes are the same either way; BackgroundSprite keeps the first.
std::shared_ptr<const Sprite> PaintBackgroundNow(bool vector);
// The top or bottom edge of the same picture, as it shows when stretched over a view `viewHalfHeight`
// units high each way: clear within `clearHalfHeight` of the view's middle, fading in over the `fade`
// units before. Drawn over the balls, it hides them where a tall screen would show them appear; only
// the band is painted, so a frame blends no more of it than shows.
struct BackgroundBand {
    std::shared_ptr<const Sprite> sprite;  // at scale 1 as wide as the background, as high as its rows
    float middle = 0;                      // its middle in the full picture: -1 bottom .. 1 top
};
BackgroundBand BackgroundCoverBand(bool top, float viewHalfHeight, float clearHalfHeight, float fade, bool vector = true);

// A white pictogram on clear, one unit square at scale 1; tinted by whatever shows it.
std::shared_ptr<const Sprite> IconSprite(Icon icon);

}  // namespace cr::scene
