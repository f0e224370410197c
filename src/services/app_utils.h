#pragma once
// Small helpers the menu screens call.

#include <string>

namespace cr {

class AppUtils {
public:
    // Opens the privacy policy page of the installed services' settings in the system browser
    // (the scene's URL opener). Without installed services it only says so in the log.
    static void OpenPrivacyPolicy();
    // The page's address (also what the consent form is given); the default address without services.
    static std::string PrivacyPolicyUrl();
};

}  // namespace cr
