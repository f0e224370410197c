/*
 * Forwards consent questions and form requests to whichever JavaBridge is current, sending the
 * stored class name along with each call. Configure sets the name and the bridge together; Reset
 * goes back to an empty name and the desktop bridge, which reports every class as missing. Both
 * are static state, so one configuration serves the whole program.
 */
#include "services/consent_sdk.h"

#include <utility>

#include "services/java_bridge.h"

namespace cr {
namespace {

JavaBridge& DesktopBridge() {
    static DesktopJavaBridge bridge;
    return bridge;
}

// Returns the pointer itself by reference, so Configure and Reset can assign through the call.
JavaBridge*& CurrentBridge() {
    static JavaBridge* bridge = &DesktopBridge();
    return bridge;
}

}  // namespace

void ConsentSDK::Configure(std::string className, JavaBridge& bridge) {
    consentManagerClass = std::move(className);
    CurrentBridge() = &bridge;
}

void ConsentSDK::Reset() {
    consentManagerClass.clear();
    CurrentBridge() = &DesktopBridge();
}

// Compares addresses, so a bridge that was already replaced can go away without disturbing its
// successor.
void ConsentSDK::Release(const JavaBridge& bridge) {
    if (CurrentBridge() == &bridge) Reset();
}

bool ConsentSDK::CheckConsent(const std::string& publisherId, const std::string& testDeviceId,
                              const std::string& privacyPolicyUrl) {
    // An unreachable consent manager counts as a demand for non-personalised ads.
    return CurrentBridge()->CallStaticBoolean(consentManagerClass, "checkConsent",
                                             {publisherId, testDeviceId, privacyPolicyUrl})
        .value_or(true);
}

void ConsentSDK::ShowConsentForm(const std::string& privacyPolicyUrl) {
    CurrentBridge()->CallStaticVoid(consentManagerClass, "showConsentForm", {privacyPolicyUrl});
}

bool ConsentSDK::HasConsentForm() { return CurrentBridge()->HasClass(consentManagerClass); }

}  // namespace cr
