#pragma once
// Opens a page (the privacy policy) in a new browser tab, leaving the game where it is. Browsers allow
// that for a short while after the player's tap, which is when the game's buttons ask.

#include <string>

#include "platform/services.h"

namespace cr::web {

class WebUrlOpener final : public UrlOpener {
public:
    void Open(const std::string& url) override;

    std::string lastUrl;  // the last page asked for, opened or not
    int opened = 0;       // tabs the browser opened
};

}  // namespace cr::web
