#pragma once
// The game's own consent form, opened by the local consent manager ("showConsentForm") from the
// settings screen's ads privacy button: a card over the dimmed screen asking whether ads may be
// personalised, with the two answers side by side in weight (neither is the big bright one), the
// answer in force ticked, and the privacy policy a tap away. An answer is saved at once and closes the
// form; the back key, or the close button, closes it and changes nothing.
//
// While the form is open it takes every press (the screen under it gets none) and the back key: the
// screen under it hears neither that press nor the key that closed the form.

#include <cstdint>
#include <limits>
#include <string>

#include "platform/component.h"

namespace cr {

class GameObject;
class LocalConsentManager;

class ConsentForm : public Component {
public:
    static inline ConsentForm* cf = nullptr;

    // ---- scene configuration
    GameObject* panel = nullptr;               // the dim and the card; on while the form is open
    GameObject* personalisedMark = nullptr;    // the tick on each answer, on for the answer in force
    GameObject* notPersonalisedMark = nullptr;
    GameObject* noteBeforeAnswer = nullptr;    // "until you choose…", then the note that the answer is kept
    GameObject* noteAnswered = nullptr;
    LocalConsentManager* consent = nullptr;    // where the answer is kept; the scene's own

    void Awake() override;
    void OnDestroy() override;
    // The back key closes the form.
    void Update() override;

    // Shows the form with the answer in force ticked; the address is for its privacy policy button.
    void Open(const std::string& privacyPolicyUrl);
    // Saves the answer, clicks, closes.
    void Choose(bool personalised);
    void ShowPrivacyPolicy() const;
    void Close();

    bool IsOpen() const;
    // The back key of this frame is the form's: it is open, or the key has just closed it.
    bool HoldsBackKey() const;

private:
    void ShowAnswer() const;

    // ---- per opening
    std::string privacyPolicyUrl_;
    std::uint64_t closedOnFrame_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace cr
