/*
 * Works out a canvas's width and height by dividing the main camera's view size by the canvas's
 * own local scale, from Start or on a direct call.
 */
#include "ui/ui_canvas_resizer.h"

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace cr {

void UICanvasResizer::Start() { ResizeToFitCameraView(); }

void UICanvasResizer::ResizeToFitCameraView() {
    GameObject& canvas = Object();
    UIRect* rect = canvas.GetComponent<UIRect>();
    const Camera* camera = GetScene().MainCamera();
    // Every early return comes before the first write, so a canvas that cannot be fitted keeps its
    // position and size.
    if (!rect || !camera) {
        log::Line("canvas not resized (needs a UIRect and a camera): " + canvas.Name());
        return;
    }
    const float sx = canvas.LocalScale().x, sy = canvas.LocalScale().y;
    // A canvas squashed to nothing has no size that would cover the view.
    if (sx == 0 || sy == 0) {
        log::Line("canvas not resized (zero scale): " + canvas.Name());
        return;
    }
    canvas.SetLocalPosition({0, 0, canvas.Position().z});
    const float s = camera->orthographicSize;
    const float a = camera->Aspect();
    const float h = (s + s) / sy;
    // The two sy cancel out, leaving 2S * A / sx: with S 5, A 0.5 and both scales 0.01, h is 1000
    // and w 500.
    const float w = (sy * (h * a)) / sx;
    rect->width = w;
    rect->height = h;
    rect->ForceUpdate();
}

}  // namespace cr
