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

// Each name=value pair of a query string ("a=1&b"), unescaped; empty pairs are skipped, and a pair without
// "=" has an empty value and `hasValue` false.
template <class Visit>
void ForEachPair(const std::string& query, Visit&& visit) {
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        visit(Unescape(part.substr(0, eq)), eq == std::string::npos ? std::string() : Unescape(part.substr(eq + 1)),
              eq != std::string::npos);
    }
}

}  // namespace

bool FullResolutionAsked(const std::string& query) {
    bool full = false;
    ForEachPair(query, [&full](const std::string& name, const std::string& value, bool hasValue) {
        full |= hasValue && name == PAGE_RESOLUTION && value == "full";
    });
    return full;
}

std::vector<std::string> ArgumentsOfQuery(const std::string& query) {
    std::vector<std::string> args;
    ForEachPair(query, [&args](const std::string& name, const std::string& value, bool) {
        if (name == PAGE_RESOLUTION) return;  // the page's own (FullResolutionAsked), not the game's
        const PageOption* known = nullptr;
        for (const PageOption& o : PAGE_OPTIONS)
            if (name == o.name) known = &o;
        if (!known) {
            log::Line("the page ignores ?" + name +
                      " (it takes autoplay, debug, seed, view, start-level, scene, resolution)");
            return;
        }
        if (known->flag && (value.empty() || value == "1" || value == "true")) args.push_back("--" + name);
        else if (known->flag && (value == "0" || value == "false")) return;
        else args.push_back("--" + name + "=" + value);
    });
    return args;
}

}  // namespace cr::webapp
