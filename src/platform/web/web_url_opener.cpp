#include "platform/web/web_url_opener.h"

#include <emscripten.h>

#include "platform/log.h"

namespace cr::web {
namespace {

// "noopener": the new page gets no handle on the game's window, and the browser returns none either, so
// only a thrown error tells of a failure.
// clang-format off
EM_JS(int, cr_web_open_url, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");
        return 1;
    } catch (e) {
        console.log("chromaring: cannot open a tab (" + e + ")");
        return 0;
    }
});
// clang-format on

// A page of the game's own is named relative to the game's page ("privacy.html"), which the browser
// resolves. A leading slash or backslash could make "//host/..." (another site), and a scheme such as
// "javascript:" is no page at all.
bool IsOwnPage(const std::string& url) {
    if (url.empty() || url[0] == '/' || url[0] == '\\') return false;
    const auto colon = url.find(':');
    return colon == std::string::npos || url.find_first_of("/?#") < colon;
}

}  // namespace

void WebUrlOpener::Open(const std::string& url) {
    lastUrl = url;
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && !IsOwnPage(url)) {
        log::Line("not opening " + url + ": only web pages are opened");
        return;
    }
    if (cr_web_open_url(url.c_str())) {
        ++opened;
        log::Line("open url: " + url);
    } else {
        log::Line("the browser refused to open " + url);
    }
}

}  // namespace cr::web
