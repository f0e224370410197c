#pragma once
// Opens a page (the privacy policy, a licence) in a new browser tab, leaving the game where it is.
// Browsers allow that for a short while after the player's tap, which is when the game's buttons ask.
// The pages that ship with the game sit beside the game's page, so their relative addresses are
// opened as they are; other addresses only when they are http or https.

#include <string>

#include "platform/services.h"

namespace cr::web {

class WebUrlOpener final : public UrlOpener {
public:
    void Open(const std::string& url) override;
    bool OpensShippedPages() const override { return true; }

    std::string lastUrl;  // the last page asked for, opened or not
    int opened = 0;       // tabs the browser opened
};

}  // namespace cr::web
