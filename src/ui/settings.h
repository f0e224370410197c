#pragma once
// The settings screen, on two pages: the sound switch, the volumes, the shapes switch (the colour-blind
// aid) and the ads privacy form; then the play settings: drag sensitivity, game speed and reduce motion.
// The way back to the main menu is on both.
//
// The switches are brought to the saved settings on the screen's first frame with their handlers held
// off, so opening the screen never saves anything and never clicks. From then on every change by the
// player turns sound on or off at once, saves it, and then clicks (heard only when sound is now on);
// the shapes switch likewise shows or hides the shapes at once, saves, and clicks. The volume rows step
// the effects or the music down or up: at once, saved, and with a click (at the new level of the
// effects; the music plays on this screen and is heard changing). The sensitivity and speed rows and the
// reduce-motion switch work the same way: at once, saved, with a click.
//
// The screen opens on the first page every time it is shown.

#include <string>

#include "ui/menu_view.h"

namespace cr {

class Toggle;

class Settings : public MenuView {
public:
    // ---- scene configuration
    Toggle* soundToggle = nullptr;  // its value-changed handler is bound to SoundSettingsChanged
    Toggle* shapesToggle = nullptr;  // its value-changed handler is bound to ShapesSettingsChanged
    Toggle* reduceMotionToggle = nullptr;  // bound to ReduceMotionSettingsChanged
    GameObject* pages[2] = {nullptr, nullptr};  // the two pages' objects; one is shown at a time
    std::string privacyPolicyUrl;   // for the consent form; empty: the installed services' address
    // False only during the first-frame synchronisation.
    bool areTogglesEnabled = true;

    // Takes the slot left of the origin.
    void Awake() override;
    // Brings the switches to the saved settings.
    void Start() override;
    void OnEnable() override;

    void SoundSettingsChanged();
    void ShapesSettingsChanged();
    // A step down (-1) or up (+1) of a volume, within 0..GameData::VOLUME_STEPS.
    void EffectsVolumeChanged(int delta);
    void MusicVolumeChanged(int delta);
    // What the volume rows show: the saved steps.
    static int EffectsVolume();
    static int MusicVolume();
    void ReduceMotionSettingsChanged();
    // A step down (-1) or up (+1) of the drag sensitivity or the game speed.
    void SensitivityChanged(int delta);
    void GameSpeedChanged(int delta);
    // What their rows show: the saved values, in percent.
    static int SensitivityPercent();
    static int GameSpeedPercent();
    // The page shown, 0 or 1; ShowPage clicks nothing itself.
    int Page() const { return page_; }
    void ShowPage(int page);
    void BackToMainMenuButton();
    void ShowAdsPrivacySettinngs();
    // The click, then BackToMainMenuButton.
    void OnBackButton() override;

private:
    int page_ = 0;
};

}  // namespace cr
