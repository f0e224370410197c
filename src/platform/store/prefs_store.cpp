/*
 * Keeps typed preferences in a map filled from the storage at construction. Getters and setters
 * touch only that map, and Save hands all of it to the storage, so changes not saved are lost with
 * the store.
 */
#include "platform/store/prefs_store.h"

#include <cassert>
#include <utility>

namespace cr {
namespace {

template <class T>
T Get(const PrefMap& values, const std::string& key, T fallback) {
    const auto found = values.find(key);
    if (found == values.end()) return fallback;
    // The stored type must match exactly, with no conversion: an int 3 read through GetFloat gives
    // the fallback.
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    return fallback;
}

}  // namespace

bool MemoryPrefsStorage::Save(const PrefMap& values) {
    // A refused save leaves both the earlier saved values and the count untouched.
    if (refuseSaves) return false;
    saved = values;
    ++saveCount;
    return true;
}

PrefsStore::PrefsStore(std::unique_ptr<PrefsStorage> storage) : storage_(std::move(storage)) {
    assert(storage_ && "PrefsStore needs a storage; use MemoryPrefsStorage when nothing should be kept");
    // A release build still runs without one, keeping the values for this run only.
    if (!storage_) storage_ = std::make_unique<MemoryPrefsStorage>();
    // Must follow the replacement above, which makes sure there is a storage to read.
    values_ = storage_->Load();
}

int PrefsStore::GetInt(const std::string& key, int fallback) const { return Get(values_, key, fallback); }

float PrefsStore::GetFloat(const std::string& key, float fallback) const { return Get(values_, key, fallback); }

std::string PrefsStore::GetString(const std::string& key, const std::string& fallback) const {
    return Get(values_, key, fallback);
}

void PrefsStore::SetInt(const std::string& key, int v) { values_[key] = v; }

void PrefsStore::SetFloat(const std::string& key, float v) { values_[key] = v; }

void PrefsStore::SetString(const std::string& key, const std::string& v) { values_[key] = v; }

bool PrefsStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PrefsStore::DeleteKey(const std::string& key) { values_.erase(key); }

bool PrefsStore::Save() { return storage_->Save(values_); }

}  // namespace cr
