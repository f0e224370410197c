#include "ui/menu_view.h"

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "ui/camera_view_mover.h"
#include "ui/consent_form.h"

namespace cr {

// On the way to the play field the key is the play field's, even while the screen left behind is
// still on: it must not send the camera away from a game that has started. The consent form over a
// screen takes the key for itself.
void MenuView::Update() {
    if (!GetScene().GetInput().KeyDown(Key::Back)) return;
    if (CameraViewMover::cvm && CameraViewMover::cvm->HeadsToPlayView()) return;
    if (ConsentForm::cf && ConsentForm::cf->HoldsBackKey()) return;
    OnBackButton();
}

void MenuView::PositionViewOnTheLeftSide() {
    const Camera* camera = GetScene().MainCamera();
    if (!camera) {
        log::Line("no camera to place the view by: " + Object().Name());
        return;
    }
    const Vec3 p = Object().Position();
    Object().SetPosition({LeftSideX(*camera), p.y, p.z});
}

void MenuView::PositionViewOnTheRightSide() {
    const Camera* camera = GetScene().MainCamera();
    if (!camera) {
        log::Line("no camera to place the view by: " + Object().Name());
        return;
    }
    const Vec3 p = Object().Position();
    Object().SetPosition({ViewWidth(*camera), p.y, p.z});
}

float MenuView::ViewWidth(const Camera& camera) {
    const float s = camera.orthographicSize;
    return ((s + s) * static_cast<float>(camera.PixelWidth())) / static_cast<float>(camera.PixelHeight());
}

float MenuView::LeftSideX(const Camera& camera) {
    const float s = camera.orthographicSize;
    return ((s * -2.0f) * static_cast<float>(camera.PixelWidth())) / static_cast<float>(camera.PixelHeight());
}

}  // namespace cr
