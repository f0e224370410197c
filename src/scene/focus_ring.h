#pragma once
// The ring that shows which button the keyboard or pad will press: a white band between two dark ones
// around the button's face, so it stands out on the dark screens, on the light play button and over
// the dimmed play field alike. Drawn above everything, ads included, while ButtonFocus says it shows.

#include "platform/scene.h"

namespace cr::scene {

// Adds the ring (a root object "FocusRing") and the ButtonFocus component that moves it.
void AddFocusRing(Scene& scene);

}  // namespace cr::scene
