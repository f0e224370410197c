#pragma once
// Outside components the game talks to, each behind a small interface with a working local default,
// so game code never asks whether a service exists. The app puts the backend's real ones in place.

#include <string>

#include "platform/log.h"

namespace cr {

// Opens a web page in the system browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
    // True where an address without a scheme ("privacy.html") reaches the opener's own copy of a page
    // that ships with the game (the browser build serves them beside its page). Elsewhere the caller
    // turns such an address into the file in the asset folder (AppUtils::PageAddress).
    virtual bool OpensShippedPages() const { return false; }
};

// Where there is no browser (headless runs) the page is only named in the log.
class LoggingUrlOpener final : public UrlOpener {
public:
    void Open(const std::string& url) override {
        lastUrl = url;
        log::Line("open url: " + url);
    }
    std::string lastUrl;
};

}  // namespace cr
