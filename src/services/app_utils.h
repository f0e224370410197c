#pragma once
// Small helpers the menu screens call.
//
// Pages that ship with the game (the privacy policy, the licence texts) are named by an address
// without a scheme, relative to the asset folder ("privacy.html", "licenses/SDL2.txt"). Opening one
// never goes to the network: the desktop opens the installed file, the browser build its own copy.

#include <filesystem>
#include <string>

namespace cr {

class UrlOpener;

class AppUtils {
public:
    // Opens the privacy policy page of the installed services' settings (the scene's URL opener).
    // Without installed services it only says so in the log.
    static void OpenPrivacyPolicy();
    // The page's address as the settings give it (also what the consent form is given); the default
    // address without services.
    static std::string PrivacyPolicyUrl();

    // Opens `address` through the scene of the installed services: a page of the game's own or any
    // address with a scheme.
    static void OpenPage(const std::string& address);
    // What `opener` is handed for `address`: an address with a scheme as it is; a shipped page as it is
    // where the opener serves those, else as the file:// address of that file under `assetDir`.
    static std::string PageAddress(const std::string& address, const UrlOpener& opener,
                                   const std::filesystem::path& assetDir);
    // "file://" and the absolute path, with every byte outside the unreserved set and "/" escaped.
    static std::string FileAddress(const std::filesystem::path& file);
};

}  // namespace cr
