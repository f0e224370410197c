#include "platform/web/local_storage_prefs.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace cr::web {
namespace {

// Floats are written as single precision, so the text is the shortest that gives back the same float
// (0.1f is "0.1"), exactly as prefs.json writes them.
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// Every item as one JSON object of item texts, or "" when the browser refuses its storage (the reason is
// logged to the console).
// clang-format off
EM_JS(char*, cr_web_storage_read, (), {
    var items = {};
    try {
        var s = window.localStorage;
        for (var i = 0; i < s.length; ++i) {
            var k = s.key(i);
            items[k] = s.getItem(k);
        }
    } catch (e) {
        console.log("chromaring: localStorage cannot be read (" + e + ")");
        return 0;
    }
    var text = JSON.stringify(items);
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// `set`: an object of item texts to write; `gone`: an array of keys to remove. 1 when all is kept.
EM_JS(int, cr_web_storage_write, (const char* set, const char* gone, char* why, int whySize), {
    try {
        var s = window.localStorage;
        var items = JSON.parse(UTF8ToString(set));
        var removed = JSON.parse(UTF8ToString(gone));
        for (var k in items) s.setItem(k, items[k]);
        for (var i = 0; i < removed.length; ++i) s.removeItem(removed[i]);
        return 1;
    } catch (e) {
        stringToUTF8(String(e), why, whySize);
        return 0;
    }
});
// clang-format on

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

}  // namespace

std::string LocalStoragePrefs::ItemText(const PrefValue& value) {
    if (const float* f = std::get_if<float>(&value)) return FloatJson(*f).dump();
    if (const int* i = std::get_if<int>(&value)) return FloatJson(*i).dump();
    return FloatJson(std::get<std::string>(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool LocalStoragePrefs::ParseItem(const std::string& text, PrefValue& out, std::string& why) {
    const std::string t = Trimmed(text);
    const nlohmann::json j = nlohmann::json::parse(t, nullptr, false);
    if (j.is_discarded()) {
        why = "not JSON";
        return false;
    }
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    if (j.is_number_unsigned() || j.is_number_integer()) {
        const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                                 : j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
        if (!fits) {
            why = "the integer " + t + " is beyond the range of an int";
            return false;
        }
        out = static_cast<int>(j.get<std::int64_t>());
        return true;
    }
    if (j.is_number_float()) {
        // Read from the text, straight to float: through a double a few texts would round to another float.
        char* end = nullptr;
        const float v = std::strtof(t.c_str(), &end);
        if (end != t.c_str() + t.size() || !std::isfinite(v)) {
            why = "the number " + t + " cannot be held by a float";
            return false;
        }
        out = v;
        return true;
    }
    why = std::string(j.type_name()) + " is not a kind the store keeps";
    return false;
}

PrefMap LocalStoragePrefs::Load() {
    PrefMap values;
    char* raw = cr_web_storage_read();
    if (!raw) return values;
    const nlohmann::json items = nlohmann::json::parse(raw, nullptr, false);
    std::free(raw);
    if (!items.is_object()) return values;
    for (const auto& [key, text] : items.items()) {
        if (!text.is_string() || key.rfind(PAGE_ITEM_PREFIX, 0) == 0) continue;
        PrefValue v;
        std::string why;
        if (!ParseItem(text.get<std::string>(), v, why)) {
            log::Line("localStorage: left \"" + key + "\" alone: " + why);
            continue;
        }
        values.insert_or_assign(key, std::move(v));
        known_.insert(key);
    }
    return values;
}

bool LocalStoragePrefs::Save(const PrefMap& values) {
    nlohmann::json set = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
            // JSON has no infinity or NaN; such a value comes from a fault in the game, not from the player.
            log::Line("prefs: \"" + key + "\" is not a finite number; left out of localStorage");
            continue;
        }
        set[key] = ItemText(value);
    }
    nlohmann::json gone = nlohmann::json::array();
    for (const std::string& key : known_)
        if (!values.count(key)) gone.push_back(key);
    const auto replace = nlohmann::json::error_handler_t::replace;
    char why[256] = {};
    if (!cr_web_storage_write(set.dump(-1, ' ', false, replace).c_str(), gone.dump(-1, ' ', false, replace).c_str(),
                              why, sizeof why)) {
        if (!failureLogged_) log::Line(std::string("progress will not be kept: localStorage refused it (") + why + ")");
        failureLogged_ = true;
        return false;
    }
    known_.clear();
    for (const auto& [key, value] : values) known_.insert(key);
    return true;
}

}  // namespace cr::web
