#pragma once
// How the game's screens sit on a screen of any shape: every screen is laid out for a 9:16 view 10
// units high, its texts and buttons within CONTENT_HALF_WIDTH and CONTENT_HALF_HEIGHT of its middle.
// The camera sees at least that much of the world, more where the screen is taller or wider, so that
// box stays whole inside the screen's safe area with a margin of MARGIN_SHARE of the screen's width on
// every side. Taller screens thus show more above and below (the HUD moves up into it) instead of
// shrinking everything; at 9:16 with nothing cut off the camera is exactly the designed one.

#include "platform/math.h"

namespace cr {
class Camera;
class Scene;
}

namespace cr::scene {

inline constexpr float DESIGN_ORTHOGRAPHIC_SIZE = 5;
inline constexpr float DESIGN_WIDTH = 5.625f;  // the view of a 9:16 screen at the designed size
inline constexpr float MARGIN_SHARE = 0.04f;
// Where texts and buttons may reach from a screen's middle: the 9:16 view less its own margin.
inline constexpr float CONTENT_HALF_WIDTH = DESIGN_WIDTH * 0.5f - MARGIN_SHARE * DESIGN_WIDTH;
inline constexpr float CONTENT_HALF_HEIGHT = DESIGN_ORTHOGRAPHIC_SIZE - MARGIN_SHARE * DESIGN_WIDTH;
// The widest a text may be drawn anywhere (Text::maxWidth): the content box's width.
inline constexpr float CONTENT_WIDTH = 2 * CONTENT_HALF_WIDTH;

struct ScreenFit {
    float orthographicSize = DESIGN_ORTHOGRAPHIC_SIZE;
    float viewWidth = DESIGN_WIDTH, viewHeight = 2 * DESIGN_ORTHOGRAPHIC_SIZE;
    float margin = MARGIN_SHARE * DESIGN_WIDTH;  // world units
    // Relative to the view's middle, world units: where the safe area less the margin begins and ends.
    float usableTop = CONTENT_HALF_HEIGHT, usableBottom = -CONTENT_HALF_HEIGHT;
    float usableLeft = -CONTENT_HALF_WIDTH, usableRight = CONTENT_HALF_WIDTH;
    // How far above the content box the usable part reaches (0 on a 9:16 screen): the HUD's room.
    float TopRoom() const { return usableTop - CONTENT_HALF_HEIGHT; }
    float BottomRoom() const { return -CONTENT_HALF_HEIGHT - usableBottom; }
};

// The fit for a screen `width` x `height` pixels whose safe area is `safe` (pixels, y from the top).
ScreenFit FitScreen(int width, int height, Rect safe);
// The fit for the scene's own screen and safe area.
ScreenFit FitScreen(const Scene& scene);
// What a camera of whatever size shows of its scene's screen: its view, margin and usable part (its
// size is taken as it is, not chosen).
ScreenFit FitCamera(const Camera& camera);

}  // namespace cr::scene
