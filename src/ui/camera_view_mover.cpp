#include "ui/camera_view_mover.h"

namespace cr {

void CameraViewMover::Awake() { cvm = this; }

void CameraViewMover::OnDestroy() {
    if (cvm == this) cvm = nullptr;
}

void CameraViewMover::ShowLevelCompleteView() {}
void CameraViewMover::ShowGameOverView() {}

}  // namespace cr
