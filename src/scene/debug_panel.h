#pragma once
// The debug panel (with --debug): a row of small buttons for the game controller's level jumps and a
// hide button, on the play view's canvas so it is only seen with the play field.

#include "platform/math.h"
#include "platform/scene.h"

namespace cr {
class Button;
class DebugMenuControl;
}  // namespace cr

namespace cr::scene {

struct DebugPanelParts {
    GameObject* panel = nullptr;  // starts hidden; each slide to the play view shows it
    DebugMenuControl* control = nullptr;
    Button* previousLevelButton = nullptr;
    Button* nextLevelButton = nullptr;
    Button* resetDataButton = nullptr;
    Button* hideButton = nullptr;
};

// Builds the panel at `at` under `parent` (the play view's canvas). Components are added, not yet created.
DebugPanelParts BuildDebugPanel(Scene& scene, GameObject& parent, Vec3 at);

}  // namespace cr::scene
