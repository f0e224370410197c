#pragma once
// The info screen: how to play, the version and copyright, the privacy policy page, and the open-source
// licences page, which stands in for the screen's own page while it is shown. The back key (and the
// licences page's back button) returns from the licences page to the info page; on the info page it
// goes to the main menu.

#include <array>
#include <string_view>

#include "ui/menu_view.h"

namespace cr {

class GameObject;

class Info : public MenuView {
public:
    // Software the game ships or is built with, each with its line on the licences page (a text key:
    // the name, then after a line break the licence and what it is for) and its licence text, a page
    // that ships with the game.
    struct License {
        std::string_view textKey;
        std::string_view file;
    };
    static constexpr std::array<License, 9> LICENSES{{
        {"license_sdl2", "licenses/SDL2.txt"},
        {"license_sdl2_ttf", "licenses/SDL2_ttf.txt"},
        {"license_openssl", "licenses/OpenSSL.txt"},
        {"license_libwebp", "licenses/libwebp.txt"},
        {"license_nlohmann_json", "licenses/nlohmann_json.txt"},
        {"license_stb", "licenses/stb.txt"},
        {"license_dejavu", "licenses/DejaVu.txt"},
        {"license_crypto_js", "licenses/crypto-js.txt"},
        {"license_emscripten", "licenses/Emscripten.txt"},
    }};

    // ---- scene configuration
    GameObject* infoPage = nullptr;      // how to play, the buttons, version and copyright
    GameObject* licensesPage = nullptr;  // the list of licences; off until asked for

    // Takes the slot right of the origin.
    void Awake() override;
    // Every visit starts on the info page.
    void OnEnable() override;

    void ShowPrivacyPolicy();
    // The licences page in place of the info page, and back.
    void ShowLicenses();
    void HideLicenses();
    bool LicensesShown() const;
    // Opens licence `index` of LICENSES (its text file); another index is ignored.
    void OpenLicense(std::size_t index);
    // The click, then the info page from the licences page, or the main menu.
    void OnBackButton() override;
};

}  // namespace cr
