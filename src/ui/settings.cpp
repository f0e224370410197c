/*
 * Carries each change the player makes to GameData, which keeps the setting, and to
 * AudioController where it affects sound, then plays the click. Start runs the other way, from
 * GameData to the switches, and areTogglesEnabled keeps the switch handlers from treating that as
 * input. The rows' getters read GameData directly, so they follow a step without a copy held here.
 */
#include "ui/settings.h"

#include "fx/audio_controller.h"
#include "game/game_data.h"
#include "platform/ui.h"
#include "services/app_utils.h"
#include "services/consent_sdk.h"
#include "ui/camera_view_mover.h"

namespace cr {

void Settings::Awake() { PositionViewOnTheLeftSide(); }

void Settings::Start() {
    // SetIsOn can set off the bound handlers, so the flag has to be down before the first call and
    // up again after the last; left down, the switches would do nothing.
    areTogglesEnabled = false;
    if (soundToggle && GameData::gd) soundToggle->SetIsOn(GameData::gd->isSoundOn);
    if (shapesToggle && GameData::gd) shapesToggle->SetIsOn(GameData::gd->isShapesOn);
    if (reduceMotionToggle && GameData::gd) reduceMotionToggle->SetIsOn(GameData::gd->isReduceMotionOn);
    areTogglesEnabled = true;
}

// Sound goes on before the click, so switching on is heard and switching off is not.
void Settings::SoundSettingsChanged() {
    if (!areTogglesEnabled || !soundToggle) return;
    const bool on = soundToggle->IsOn();
    if (AudioController::ac) AudioController::ac->TurnSoundOn(on);
    if (GameData::gd) GameData::gd->SetSoundState(on);
    if (AudioController::ac) AudioController::ac->PlayButtonPressed();
}

// The shapes follow the saved setting on their own (ColorSymbolMark), so saving is all it takes.
void Settings::ShapesSettingsChanged() {
    if (!areTogglesEnabled || !shapesToggle) return;
    if (GameData::gd) GameData::gd->SetShapesState(shapesToggle->IsOn());
    if (AudioController::ac) AudioController::ac->PlayButtonPressed();
}

// The stepped rows don't check areTogglesEnabled, because Start sets only the switches.
void Settings::EffectsVolumeChanged(int delta) {
    if (!GameData::gd) return;
    GameData::gd->SetEffectsVolume(GameData::gd->effectsVolume + delta);
    if (AudioController::ac) {
        // Reads the stored volume back instead of adding delta again, so the audio follows
        // whatever value GameData kept.
        AudioController::ac->SetEffectsVolume(GameData::gd->effectsVolume);
        AudioController::ac->PlayButtonPressed();
    }
}

void Settings::MusicVolumeChanged(int delta) {
    if (!GameData::gd) return;
    GameData::gd->SetMusicVolume(GameData::gd->musicVolume + delta);
    if (AudioController::ac) {
        AudioController::ac->SetMusicVolume(GameData::gd->musicVolume);
        AudioController::ac->PlayButtonPressed();
    }
}

void Settings::ReduceMotionSettingsChanged() {
    if (!areTogglesEnabled || !reduceMotionToggle) return;
    if (GameData::gd) GameData::gd->SetReduceMotion(reduceMotionToggle->IsOn());
    if (AudioController::ac) AudioController::ac->PlayButtonPressed();
}

void Settings::SensitivityChanged(int delta) {
    if (!GameData::gd) return;
    GameData::gd->SetDragSensitivity(GameData::StepSensitivity(GameData::gd->dragSensitivity, delta));
    if (AudioController::ac) AudioController::ac->PlayButtonPressed();
}

void Settings::GameSpeedChanged(int delta) {
    if (!GameData::gd) return;
    GameData::gd->SetGameSpeed(GameData::StepGameSpeed(GameData::gd->gameSpeed, delta));
    if (AudioController::ac) AudioController::ac->PlayButtonPressed();
}

int Settings::SensitivityPercent() { return GameData::gd ? GameData::gd->dragSensitivity : GameData::DEFAULT_SENSITIVITY; }
int Settings::GameSpeedPercent() { return GameData::gd ? GameData::gd->gameSpeed : GameData::DEFAULT_GAME_SPEED; }

void Settings::OnEnable() { ShowPage(0); }

void Settings::ShowPage(int page) {
    // Anything but 1 becomes 0, so ShowPage(-1) and ShowPage(5) both show the first page and page_
    // stays a valid index into pages.
    page_ = page == 1 ? 1 : 0;
    for (int i = 0; i < 2; ++i)
        if (pages[i]) pages[i]->SetActive(i == page_);
}

// Without GameData the volume rows show the top step.
int Settings::EffectsVolume() { return GameData::gd ? GameData::gd->effectsVolume : GameData::VOLUME_STEPS; }
int Settings::MusicVolume() { return GameData::gd ? GameData::gd->musicVolume : GameData::VOLUME_STEPS; }

void Settings::BackToMainMenuButton() {
    if (CameraViewMover::cvm) CameraViewMover::cvm->ShowMainMenu();
}

void Settings::ShowAdsPrivacySettinngs() {
    ConsentSDK::ShowConsentForm(privacyPolicyUrl.empty() ? AppUtils::PrivacyPolicyUrl() : privacyPolicyUrl);
}

void Settings::OnBackButton() {
    if (AudioController::ac) AudioController::ac->PlayButtonPressed();
    BackToMainMenuButton();
}

}  // namespace cr
