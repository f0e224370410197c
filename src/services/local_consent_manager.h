#pragma once
// The consent manager of the builds with no Android underneath (desktop, browser, headless): it answers
// the consent manager class's two calls itself, so ConsentSDK and every ad request work as they do on a
// phone. The form is the game's own (ConsentForm, attached by the scene builder).
//
// The player's answer is kept in the preference store under "ADS_CONSENT": 1 personalised ads are
// fine, 0 they are not. Until the player answers, and whenever the value is anything else, ads are not
// personalised: nobody is assumed to agree.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/java_bridge.h"

namespace cr {

class Scene;

class LocalConsentManager final : public JavaBridge {
public:
    static constexpr const char* KEY = "ADS_CONSENT";

    // Answers for `className` only (the settings' consent manager class), keeping the answer in the
    // scene's preference store (whichever the scene has when asked). The scene must outlive it.
    LocalConsentManager(std::string className, Scene& scene);
    ~LocalConsentManager() override;

    // "checkConsent": true (ads must not be personalised) unless the player said they may be.
    std::optional<bool> CallStaticBoolean(const std::string& className, const std::string& method,
                                          const std::vector<std::string>& args) override;
    // "showConsentForm": opens the attached form with the privacy policy address; false without a form.
    bool CallStaticVoid(const std::string& className, const std::string& method,
                        const std::vector<std::string>& args) override;
    // The class is there once a form is attached.
    bool HasClass(const std::string& className) const override;

    // The form to open; the scene builder attaches it and it lives as long as the scene.
    std::function<void(const std::string& privacyPolicyUrl)> showForm;

    // The player's answer: personalised ads allowed or not; nothing before the first answer.
    std::optional<bool> Choice() const;
    // Keeps the answer at once (saved). False when the store could not keep it; the answer still holds
    // for this run.
    bool Choose(bool personalised);

private:
    std::string className_;
    Scene& scene_;
};

}  // namespace cr
