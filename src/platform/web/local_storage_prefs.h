#pragma once
// The browser's storage of the preference store: the page's localStorage, one item per key, holding the
// key's value as prefs.json writes it (an int as "3", a float always with a fraction or exponent as
// "1.0", a text as a JSON string "\"...\""). So the browser keeps the same keys and values as the desktop,
// and a record copied from one to the other reads the same.
//
// Items that are not a JSON scalar the store keeps (another page's, on a shared origin) are left alone.

#include <set>
#include <string>

#include "platform/store/prefs_store.h"

namespace cr::web {

class LocalStoragePrefs final : public PrefsStorage {
public:
    // Items whose key starts with this are the page's own (the resolution it draws at), not preferences:
    // the store neither reads nor removes them.
    static constexpr const char* PAGE_ITEM_PREFIX = "chromaring:";

    // Never fails: storage the browser refuses (private mode, a sandboxed frame) gives an empty map and
    // one log line.
    PrefMap Load() override;
    // Writes every value in one go and removes the keys this storage had that are gone now. False when
    // the browser refuses (storage full or switched off); the first failure is logged.
    bool Save(const PrefMap& values) override;

    // ---- the item format, for tests and tools
    // The text one value is stored as.
    static std::string ItemText(const PrefValue& value);
    // The value an item's text holds; false (and why) when it is not one the store keeps.
    static bool ParseItem(const std::string& text, PrefValue& out, std::string& why);

private:
    std::set<std::string> known_;  // keys loaded or saved by this storage
    bool failureLogged_ = false;
};

}  // namespace cr::web
