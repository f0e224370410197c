/*
 * Matches the sprite's half size to the camera's half view on each axis, and leaves the scale
 * untouched when a component, the camera or a usable size is missing.
 */
#include "ui/background_resizer.h"

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/scene.h"

namespace cr {

void BackgroundResizer::Start() { ResizeToFitCameraView(); }

void BackgroundResizer::ResizeToFitCameraView() {
    GameObject& background = Object();
    const SpriteRenderer* renderer = background.GetComponent<SpriteRenderer>();
    const Camera* camera = GetScene().MainCamera();
    if (!renderer || !camera) {
        log::Line("background not resized (needs a SpriteRenderer and a camera): " + background.Name());
        return;
    }
    const Vec2 e = renderer->BoundsExtents();
    const Vec3 scale = background.LocalScale();
    // Without a sprite, or squashed to nothing, there is no factor that would fill the view.
    if (e.x * scale.x == 0 || e.y * scale.y == 0) {
        log::Line("background not resized (no sprite size or zero scale): " + background.Name());
        return;
    }
    const float s = camera->orthographicSize;
    const float a = camera->Aspect();
    // The old scale cancels out, so repeated calls agree up to rounding: size 5, aspect 0.5 and
    // extents 1.25 by 2 give x = 2.5 / 1.25 = 2 and y = 5 / 2 = 2.5.
    background.SetLocalScale({((s * a) / (e.x * scale.x)) * scale.x, (s / (e.y * scale.y)) * scale.y, scale.z});
}

}  // namespace cr
