/*
 * Puts a two-way question on a panel and hands the reply to the consent manager. Open and Choose
 * both refresh the ticks and notes from the manager's stored choice, so the form keeps no copy of
 * its own. Choose and the back key both end in Close, which records the frame for HoldsBackKey.
 */
#include "ui/consent_form.h"

#include <optional>

#include "fx/audio_controller.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "services/app_utils.h"
#include "services/local_consent_manager.h"

namespace cr {
namespace {

void Click() {
    if (AudioController::ac) AudioController::ac->PlayButtonPressed();
}

}  // namespace

void ConsentForm::Awake() { cf = this; }

void ConsentForm::OnDestroy() {
    if (cf == this) cf = nullptr;
}

void ConsentForm::Update() {
    if (!IsOpen() || !GetScene().GetInput().KeyDown(Key::Back)) return;
    Click();
    Close();
}

void ConsentForm::Open(const std::string& privacyPolicyUrl) {
    privacyPolicyUrl_ = privacyPolicyUrl.empty() ? AppUtils::PrivacyPolicyUrl() : privacyPolicyUrl;
    ShowAnswer();
    if (panel) panel->SetActive(true);
}

void ConsentForm::Choose(bool personalised) {
    if (consent) consent->Choose(personalised);
    ShowAnswer();
    Click();
    Close();
}

void ConsentForm::ShowPrivacyPolicy() const { AppUtils::OpenPage(privacyPolicyUrl_); }

void ConsentForm::Close() {
    // A missing panel counts as closed, so this also guards the dereference below, and a repeated
    // close leaves the recorded frame alone.
    if (!IsOpen()) return;
    panel->SetActive(false);
    closedOnFrame_ = GetScene().GetTime().frameCount;
}

bool ConsentForm::IsOpen() const { return panel && panel->ActiveSelf(); }

// The closing frame still counts, because a component updated after the form would find it shut
// while the same key press is still reported.
bool ConsentForm::HoldsBackKey() const { return IsOpen() || closedOnFrame_ == GetScene().GetTime().frameCount; }

// Nothing is ticked before the first answer: the form does not suggest one.
void ConsentForm::ShowAnswer() const {
    const std::optional<bool> answer = consent ? consent->Choice() : std::nullopt;
    const bool answered = answer.has_value(), personalised = answered && *answer;
    if (personalisedMark) personalisedMark->SetActive(personalised);
    if (notPersonalisedMark) notPersonalisedMark->SetActive(answered && !personalised);
    if (noteBeforeAnswer) noteBeforeAnswer->SetActive(!answered);
    if (noteAnswered) noteAnswered->SetActive(answered);
}

}  // namespace cr
