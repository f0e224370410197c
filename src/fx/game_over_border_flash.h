#pragma once
// A red border around the screen that pulses once: it swells to full red and back, then stays clear
// until it is hidden. Lives for the whole scene; the border panel is its own object (best a child of
// the camera, so it frames the view), and this component must sit outside it, because hiding the panel
// would otherwise stop the component too.

#include "platform/component.h"

namespace cr {

class GameObject;
class UIImage;

class GameOverBorderFlash : public Component {
public:
    // ---- scene configuration
    GameObject* gameOverPanel = nullptr;  // the border: an object with a UIImage
    float duration = 2;     // seconds the panel stays shown after GameOver
    float speedFactor = 2;  // angular speed of the pulse, radians per second
    // G starts the pulse. The scene turns this off outside debug runs.
    bool debugKeys = true;

    // Found at creation.
    UIImage* img = nullptr;
    // Seconds since the pulse started; reset by every GameOver.
    float runtTime = 0;

    // Takes the panel's image and hides the panel.
    void Awake() override;
    void Update() override;

    // Starts the pulse, or starts it again from the beginning while it runs.
    void GameOver();

private:
    void ApplyPulse();
};

}  // namespace cr
