#pragma once
// The consent manager of the Android platform, reached through the Java bridge. Where it cannot be
// reached (every desktop build) ads must not be personalised.
//
// The class name and the bridge are set once when the services are installed and kept for the run;
// Reset puts back the desktop bridge and no class (tests).

#include <string>

namespace cr {

class JavaBridge;

class ConsentSDK {
public:
    // Fully qualified Java class name of the consent manager.
    static inline std::string consentManagerClass;

    // The bridge must outlive its use; the default is the desktop one.
    static void Configure(std::string className, JavaBridge& bridge);
    static void Reset();
    // Reset, if `bridge` is the one in use (its owner is going away).
    static void Release(const JavaBridge& bridge);

    // Whether ads must not be personalised ("checkConsent"); true when the consent manager cannot be
    // reached. Asked anew for every ad request.
    static bool CheckConsent(const std::string& publisherId, const std::string& testDeviceId,
                             const std::string& privacyPolicyUrl);
    // Opens the consent manager's form ("showConsentForm"); nothing happens when it cannot be reached.
    static void ShowConsentForm(const std::string& privacyPolicyUrl);
    // Whether there is a form to show: where there is none, the button that would open it is hidden.
    static bool HasConsentForm();
};

}  // namespace cr
