#pragma once
// The info screen: copyright and the privacy policy page.

#include "ui/menu_view.h"

namespace cr {

class Info : public MenuView {
public:
    // Takes the slot right of the origin.
    void Awake() override;

    void ShowPrivacyPolicy();
    // The click, then the main menu.
    void OnBackButton() override;
};

}  // namespace cr
