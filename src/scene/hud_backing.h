#pragma once
// A dark rounded plate behind a HUD text, drawn over the balls, so a ball flying past never covers the
// digits: it passes under the plate. The plate follows its text every frame: its width (the score grows
// digits, the goal line changes), its fade (the goal message fades in and out) and whether there is
// anything to show.

#include "platform/component.h"
#include "platform/math.h"

namespace cr {
class Text;
class UIImage;
}  // namespace cr

namespace cr::scene {

class HudBacking : public Component {
public:
    const Text* text = nullptr;  // on this object's parent or anywhere; the plate stands where it is placed
    UIImage* plate = nullptr;    // on this object
    Vec2 padding{0.18f, 0.02f};  // world units around the text's box (whose line is taller than its ink)
    float minWidth = 0;          // a one-digit score still gets a plate wider than tall
    float opacity = 0.85f;       // at the text's full alpha

    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
};

}  // namespace cr::scene
