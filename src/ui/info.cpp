#include "ui/info.h"

#include "fx/audio_controller.h"
#include "services/app_utils.h"
#include "ui/camera_view_mover.h"

namespace cr {

void Info::Awake() { PositionViewOnTheRightSide(); }

void Info::ShowPrivacyPolicy() { AppUtils::OpenPrivacyPolicy(); }

void Info::OnBackButton() {
    if (AudioController::ac) AudioController::ac->PlayButtonPressed();
    if (CameraViewMover::cvm) CameraViewMover::cvm->ShowMainMenu();
}

}  // namespace cr
