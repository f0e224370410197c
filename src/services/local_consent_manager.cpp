/*
 * Stands in for the Java consent class by answering its two static calls in C++. The answer lives
 * in the scene's preference store, not in a member, so Choose writes it and the next checkConsent
 * reads it back through Choice. Showing the form is left to the showForm callback.
 */
#include "services/local_consent_manager.h"

#include <utility>

#include "platform/log.h"
#include "platform/scene.h"
#include "services/consent_sdk.h"

namespace cr {

LocalConsentManager::LocalConsentManager(std::string className, Scene& scene)
    : className_(std::move(className)), scene_(scene) {}

// ConsentSDK must not be left calling a manager that is gone.
LocalConsentManager::~LocalConsentManager() { ConsentSDK::Release(*this); }

std::optional<bool> LocalConsentManager::CallStaticBoolean(const std::string& className, const std::string& method,
                                                           const std::vector<std::string>&) {
    // Needs no attached form, unlike showConsentForm, so a stored answer counts even where
    // HasClass is false.
    if (className != className_ || method != "checkConsent") return std::nullopt;
    const std::optional<bool> answer = Choice();
    // The stored answer says "personalised allowed" while the caller asks "must not personalise",
    // hence the negation: 1 gives false; 0 or no answer gives true.
    return !(answer.has_value() && *answer);
}

bool LocalConsentManager::CallStaticVoid(const std::string& className, const std::string& method,
                                         const std::vector<std::string>& args) {
    // HasClass also proves that showForm is set; calling an empty std::function would throw.
    if (!HasClass(className) || method != "showConsentForm") return false;
    showForm(args.empty() ? std::string() : args.front());
    return true;
}

bool LocalConsentManager::HasClass(const std::string& className) const {
    return className == className_ && static_cast<bool>(showForm);
}

std::optional<bool> LocalConsentManager::Choice() const {
    const PrefsStore& prefs = *scene_.GetServices().prefs;
    if (!prefs.HasKey(KEY)) return std::nullopt;
    switch (prefs.GetInt(KEY, -1)) {
        case 0: return false;
        case 1: return true;
        default: return std::nullopt;  // damaged: as if never answered
    }
}

bool LocalConsentManager::Choose(bool personalised) {
    PrefsStore& prefs = *scene_.GetServices().prefs;
    prefs.SetInt(KEY, personalised ? 1 : 0);
    log::Line(std::string("ads consent: ") + (personalised ? "personalised" : "not personalised"));
    return prefs.Save();
}

}  // namespace cr
