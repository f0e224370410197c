#pragma once
// The play view's heads-up display: score, multiplier with its progress bar, goal line, the goal
// message, the hand that shows how to spin the ring, and (with --debug) the ball speed.

namespace cr {
class GameObject;
class Hint;
class Scene;
}  // namespace cr

#include "scene/screen_fit.h"

namespace cr::scene {

struct HudObjects {
    Hint* hint = nullptr;
};

// Builds the HUD under the play view (centred on the ring), its top lines as high as the screen's
// shape lets them stand (`fit`). Components are added, not yet created.
HudObjects BuildHud(Scene& scene, GameObject& playView, bool debug, const ScreenFit& fit = {});

}  // namespace cr::scene
