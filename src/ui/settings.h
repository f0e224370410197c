#pragma once
// The settings screen: the sound switch, the ads privacy form and the way back to the main menu.
//
// The switch is brought to the saved setting on the screen's first frame with its handler held off,
// so opening the screen never saves anything and never clicks. From then on every change by the
// player turns sound on or off at once, saves it, and then clicks (heard only when sound is now on).

#include <string>

#include "ui/menu_view.h"

namespace cr {

class Toggle;

class Settings : public MenuView {
public:
    // ---- scene configuration
    Toggle* soundToggle = nullptr;  // its value-changed handler is bound to SoundSettingsChanged
    std::string privacyPolicyUrl;   // for the consent form; empty: the installed services' address
    // False only during the first-frame synchronisation.
    bool areTogglesEnabled = true;

    // Takes the slot left of the origin.
    void Awake() override;
    // Brings the switch to the saved setting.
    void Start() override;

    void SoundSettingsChanged();
    void BackToMainMenuButton();
    void ShowAdsPrivacySettinngs();
    // The click, then BackToMainMenuButton.
    void OnBackButton() override;
};

}  // namespace cr
