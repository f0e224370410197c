/*
 * Swaps the info screen between two page objects and passes the privacy policy and licence texts
 * to AppUtils to open. Which page is up is read from the licences object itself, so there is no
 * separate flag to keep in step.
 */
#include "ui/info.h"

#include <string>

#include "fx/audio_controller.h"
#include "platform/game_object.h"
#include "services/app_utils.h"
#include "ui/camera_view_mover.h"

namespace cr {

void Info::Awake() { PositionViewOnTheRightSide(); }

void Info::OnEnable() { HideLicenses(); }

void Info::ShowPrivacyPolicy() { AppUtils::OpenPrivacyPolicy(); }

void Info::ShowLicenses() {
    // Without a licences page the info page has to stay up, or nothing would replace it.
    if (!licensesPage) return;
    if (infoPage) infoPage->SetActive(false);
    licensesPage->SetActive(true);
}

void Info::HideLicenses() {
    if (licensesPage) licensesPage->SetActive(false);
    if (infoPage) infoPage->SetActive(true);
}

bool Info::LicensesShown() const { return licensesPage && licensesPage->ActiveSelf(); }

void Info::OpenLicense(std::size_t index) {
    if (index < LICENSES.size()) AppUtils::OpenPage(std::string(LICENSES[index].file));
}

void Info::OnBackButton() {
    if (AudioController::ac) AudioController::ac->PlayButtonPressed();
    if (LicensesShown()) {
        HideLicenses();
        return;
    }
    if (CameraViewMover::cvm) CameraViewMover::cvm->ShowMainMenu();
}

}  // namespace cr
