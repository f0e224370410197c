#pragma once
// The settings screen: the sound switch, the shapes switch (the colour-blind aid), the ads privacy form
// and the way back to the main menu.
//
// The switches are brought to the saved settings on the screen's first frame with their handlers held
// off, so opening the screen never saves anything and never clicks. From then on every change by the
// player turns sound on or off at once, saves it, and then clicks (heard only when sound is now on);
// the shapes switch likewise shows or hides the shapes at once, saves, and clicks. The volume rows step
// the effects or the music down or up: at once, saved, and with a click (at the new level of the
// effects; the music plays on this screen and is heard changing).

#include <string>

#include "ui/menu_view.h"

namespace cr {

class GameObject;
class Toggle;

class Settings : public MenuView {
public:
    // ---- scene configuration
    Toggle* soundToggle = nullptr;  // its value-changed handler is bound to SoundSettingsChanged
    Toggle* shapesToggle = nullptr;  // its value-changed handler is bound to ShapesSettingsChanged
    std::string privacyPolicyUrl;   // for the consent form; empty: the installed services' address
    GameObject* adsPrivacyButton = nullptr;  // hidden where there is no consent form to open
    // False only during the first-frame synchronisation.
    bool areTogglesEnabled = true;

    // Takes the slot left of the origin.
    void Awake() override;
    // Brings the switches to the saved settings; hides the ads privacy button where it would do nothing.
    void Start() override;

    void SoundSettingsChanged();
    void ShapesSettingsChanged();
    // A step down (-1) or up (+1) of a volume, within 0..GameData::VOLUME_STEPS.
    void EffectsVolumeChanged(int delta);
    void MusicVolumeChanged(int delta);
    // What the volume rows show: the saved steps.
    static int EffectsVolume();
    static int MusicVolume();
    void BackToMainMenuButton();
    void ShowAdsPrivacySettinngs();
    // The click, then BackToMainMenuButton.
    void OnBackButton() override;
};

}  // namespace cr
