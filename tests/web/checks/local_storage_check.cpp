// The browser's preference storage: the same value texts as prefs.json, each kind back as itself, other
// pages' items left alone, and a refusing store reported.
#include "platform/web/local_storage_prefs.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using cr::PrefMap;
using cr::PrefValue;
using cr::web::LocalStoragePrefs;

// clang-format off
EM_JS(char*, check_storage_item, (const char* key), {
    var v = window.localStorage.getItem(UTF8ToString(key));
    if (v === null) v = "<none>";
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
// Writes past LocalStoragePrefs, so a test can plant items the class did not save.
EM_JS(void, check_storage_set, (const char* key, const char* value), {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
});
// Negative empties the store and lifts a refusal, 0 lifts it and keeps the items, positive turns
// it on. This only sets a property; the storage object the checks run on has to honour it.
EM_JS(void, check_storage_reset, (int refuse), {
    if (refuse < 0) window.localStorage.clear();
    window.localStorage.refuse = refuse > 0;
});
// clang-format on

std::string Item(const char* key) {
    char* raw = check_storage_item(key);
    std::string s = raw;
    free(raw);
    return s;
}

void SetItem(const char* key, const char* value) { check_storage_set(key, value); }
void Clear() { check_storage_reset(-1); }

}  // namespace

namespace {

TEST(LocalStorageItems, AreTheTextsOfPrefsJson) {
    EXPECT_EQ(LocalStoragePrefs::ItemText(PrefValue{3}), "3");
    EXPECT_EQ(LocalStoragePrefs::ItemText(PrefValue{-42}), "-42");
    // The ".0" is what tells a whole float from an int when the text is read back.
    EXPECT_EQ(LocalStoragePrefs::ItemText(PrefValue{1.0f}), "1.0");
    // The shortest text that gives the same float, not the digits of 0.1f widened to double.
    EXPECT_EQ(LocalStoragePrefs::ItemText(PrefValue{0.1f}), "0.1");
    EXPECT_EQ(LocalStoragePrefs::ItemText(PrefValue{std::string("AQID+/==")}), "\"AQID+/==\"");
    EXPECT_EQ(LocalStoragePrefs::ItemText(PrefValue{std::string("a\"b\\c\n")}), "\"a\\\"b\\\\c\\n\"");
}

TEST(LocalStorageItems, EachKindComesBackAsItselfAndExactly) {
    // The ends of each range: both int limits, the largest float and the smallest above zero. The
    // lowest int is written as a subtraction because 2147483648 does not fit an int, so negating
    // it would give a wider type.
    for (const PrefValue& v : {PrefValue{0}, PrefValue{2147483647}, PrefValue{-2147483647 - 1}, PrefValue{1.0f},
                               PrefValue{1.3f}, PrefValue{3.4028235e38f}, PrefValue{1e-45f}, PrefValue{-0.25f},
                               PrefValue{std::string()}, PrefValue{std::string("∞ and ü")}}) {
        const std::string text = LocalStoragePrefs::ItemText(v);
        PrefValue back;
        std::string why;
        ASSERT_TRUE(LocalStoragePrefs::ParseItem(text, back, why)) << text << ": " << why;
        // The kind is checked apart from the value, so a 1.0f that came back as the int 1 fails
        // here.
        EXPECT_EQ(back.index(), v.index()) << text;
        EXPECT_TRUE(back == v) << text;
    }
}

TEST(LocalStorageItems, RefuseWhatTheStoreDoesNotKeep) {
    // The first four are JSON of kinds a preference cannot hold, "hello" is not JSON, the two
    // integers are one past either int limit, and 1e999 is beyond any float.
    for (const char* text : {"true", "null", "{}", "[1]", "hello", "2147483648", "-2147483649", "1e999", ""}) {
        PrefValue v;
        std::string why;
        EXPECT_FALSE(LocalStoragePrefs::ParseItem(text, v, why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(LocalStoragePrefs, SavesLoadsAndForgetsOnlyItsOwnKeys) {
    Clear();
    // This item is no preference because its text does not parse; the page's item below would
    // parse as a float, so only its prefix can rule it out.
    SetItem("other-page", "not json at all");
    // The page's own item, even one that reads as a number, is not a preference either.
    const std::string pageItem = std::string(LocalStoragePrefs::PAGE_ITEM_PREFIX) + "resolution";
    SetItem(pageItem.c_str(), "0.5");
    LocalStoragePrefs storage;
    EXPECT_TRUE(storage.Load().empty()) << "another page's item is not a preference";
    PrefMap values{{"RUN", 2}, {"VOLUME", 0.5f}, {"38F99ABBC1D339C277C0669E7BC373C0", std::string("AQIDBAUGBwg=")}};
    ASSERT_TRUE(storage.Save(values));
    EXPECT_EQ(Item("RUN"), "2");
    EXPECT_EQ(Item("VOLUME"), "0.5");
    EXPECT_EQ(Item("38F99ABBC1D339C277C0669E7BC373C0"), "\"AQIDBAUGBwg=\"");

    // A second object, so the values have to come from the browser's store and not from what the
    // first one holds.
    LocalStoragePrefs again;
    EXPECT_EQ(again.Load(), values);
    values.erase("VOLUME");
    // Save takes the whole set of preferences: a key missing from the map is removed, not left at
    // its old value.
    ASSERT_TRUE(again.Save(values));
    EXPECT_EQ(Item("VOLUME"), "<none>") << "a deleted key leaves the store";
    EXPECT_EQ(Item("other-page"), "not json at all") << "another page's item stays";
    EXPECT_EQ(Item(pageItem.c_str()), "0.5") << "the page's own item stays";
}

TEST(LocalStoragePrefs, AStoreThatRefusesIsReported) {
    Clear();
    check_storage_reset(1);
    LocalStoragePrefs storage;
    // Each Save carries a different value, so none of them could pass as already stored.
    EXPECT_FALSE(storage.Save({{"RUN", 1}}));
    EXPECT_FALSE(storage.Save({{"RUN", 2}}));
    // Lifts the refusal without emptying the store; the same object must then save again.
    check_storage_reset(0);
    EXPECT_TRUE(storage.Save({{"RUN", 3}}));
    EXPECT_EQ(Item("RUN"), "3");
}

}  // namespace
