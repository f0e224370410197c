#pragma once
// The persistent key-value store for the little the game keeps between runs (sound setting, run count, the
// encrypted level record). Values live in memory; the storage behind the store reads them once at start and keeps
// them only when Save is called, so a run of quick changes costs one write.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace cr {

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue>;

// Where the values live between runs; one per backend (a file on the desktop, browser storage later).
class PrefsStorage {
public:
    virtual ~PrefsStorage() = default;
    virtual PrefMap Load() = 0;                    // never fails: problems are logged and give an empty map
    virtual bool Save(const PrefMap& values) = 0;  // false when the values could not be kept
};

// Keeps the values in memory only: tests, and runs without a data folder.
class MemoryPrefsStorage final : public PrefsStorage {
public:
    MemoryPrefsStorage() = default;
    explicit MemoryPrefsStorage(PrefMap initial) : saved(std::move(initial)) {}

    PrefMap Load() override { return saved; }
    bool Save(const PrefMap& values) override;

    PrefMap saved;             // what the last successful Save kept (or the initial values)
    int saveCount = 0;         // successful saves
    bool refuseSaves = false;  // makes Save fail, as a full or read-only disk would
};

class PrefsStore {
public:
    explicit PrefsStore(std::unique_ptr<PrefsStorage> storage);  // loads at once

    // Each getter gives the fallback when the key is absent and also when it holds another kind of value.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;

    // A setter replaces whatever the key held, of any kind. Nothing is kept until Save.
    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);

    bool HasKey(const std::string& key) const;  // of any kind
    void DeleteKey(const std::string& key);

    bool Save();  // writes every value through the storage; false when they could not be kept

    const PrefMap& Values() const { return values_; }
    PrefsStorage& Storage() { return *storage_; }

private:
    std::unique_ptr<PrefsStorage> storage_;
    PrefMap values_;
};

}  // namespace cr
