/*
 * Turns a page name into an address and hands it to the scene's URL opener. OpenPrivacyPolicy
 * takes its address from the settings, OpenPage finds the opener through the installed host, and
 * PageAddress decides whether the address passes unchanged or goes through FileAddress. Nothing is
 * kept between calls: the host pointer is read anew each time.
 */
#include "services/app_utils.h"

#include <system_error>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "services/service_host.h"

namespace cr {
namespace {

// ASCII only: the process locale must not change what an address means.
bool IsAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAlnum(unsigned char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); }

// "name:" at the start, the name as URLs spell schemes (https, file, mailto).
bool HasScheme(const std::string& address) {
    if (address.empty() || !IsAlpha(static_cast<unsigned char>(address[0]))) return false;
    for (const char c : address) {
        if (c == ':') return true;
        // A character that no scheme may hold ends the search: in "docs/a:b" the slash comes
        // before the colon, so the text counts as a page name.
        if (!IsAlnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

}  // namespace

void AppUtils::OpenPrivacyPolicy() { OpenPage(PrivacyPolicyUrl()); }

std::string AppUtils::PrivacyPolicyUrl() {
    return ServiceHost::host ? ServiceHost::host->Settings().privacyPolicyUrl : ServiceSettings{}.privacyPolicyUrl;
}

void AppUtils::OpenPage(const std::string& address) {
    const ServiceHost* host = ServiceHost::host;
    if (!host) {
        log::Line("cannot open " + address + ": no services installed");
        return;
    }
    const Services& services = host->GetScene().GetServices();
    services.urls->Open(PageAddress(address, *services.urls, services.resources->AssetDir()));
}

std::string AppUtils::PageAddress(const std::string& address, const UrlOpener& opener,
                                  const std::filesystem::path& assetDir) {
    if (HasScheme(address) || opener.OpensShippedPages()) return address;
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(assetDir, ec);
    if (ec) dir = assetDir;
    // Folds "." and ".." by text alone, so the file need not exist: "/game/assets/../a.html"
    // becomes "/game/a.html".
    return FileAddress((dir / address).lexically_normal());
}

std::string AppUtils::FileAddress(const std::filesystem::path& file) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char ch : file.generic_string()) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsAlnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            // The high and low four bits each pick a digit: a space, 0x20, becomes "%20". The
            // unsigned copy keeps bytes above 127 from giving a negative index.
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

}  // namespace cr
