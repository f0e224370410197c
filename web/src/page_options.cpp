#include "page_options.h"

#include "platform/store/crypto.h"
#include "platform/log.h"

namespace cr::webapp {
namespace {

// The options a page's address may give, and whether each is a switch. The rest need a file system, a
// window or a fixed frame count, which a page has not.
struct PageOption {
    const char* name;
    bool flag;
};
constexpr PageOption PAGE_OPTIONS[] = {
    {"autoplay", true}, {"debug", true}, {"seed", false}, {"view", false}, {"start-level", false}, {"scene", false},
};

std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') out += ' ';
        else if (s[i] == '%' && i + 2 < s.size()) {
            const auto hex = crypto::HexDecode(s.substr(i + 1, 2));
            if (hex) {
                out += static_cast<char>((*hex.value)[0]);
                i += 2;
            } else {
                out += s[i];
            }
        } else {
            out += s[i];
        }
    }
    return out;
}

constexpr const char* PAGE_RESOLUTION = "resolution";

}  // namespace

bool FullResolutionAsked(const std::string& query) {
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(start, end - start);
        start = end + 1;
        const std::size_t eq = part.find('=');
        if (eq != std::string::npos && Unescape(part.substr(0, eq)) == PAGE_RESOLUTION &&
            Unescape(part.substr(eq + 1)) == "full")
            return true;
    }
    return false;
}

std::vector<std::string> ArgumentsOfQuery(const std::string& query) {
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        const std::string name = Unescape(part.substr(0, eq));
        const std::string value = eq == std::string::npos ? "" : Unescape(part.substr(eq + 1));
        if (name == PAGE_RESOLUTION) continue;  // the page's own (FullResolutionAsked), not the game's
        const PageOption* known = nullptr;
        for (const PageOption& o : PAGE_OPTIONS)
            if (name == o.name) known = &o;
        if (!known) {
            log::Line("the page ignores ?" + name +
                      " (it takes autoplay, debug, seed, view, start-level, scene, resolution)");
            continue;
        }
        if (known->flag && (value.empty() || value == "1" || value == "true")) args.push_back("--" + name);
        else if (known->flag && (value == "0" || value == "false")) continue;
        else args.push_back("--" + name + "=" + value);
    }
    return args;
}

}  // namespace cr::webapp
