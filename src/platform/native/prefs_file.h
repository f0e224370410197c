#pragma once
// The desktop storage of the preference store: one flat JSON object in <data folder>/prefs.json. Ints are JSON
// integers and floats always carry a fraction or an exponent (1.0), so each value comes back as the kind it went in.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/prefs_store.h"

namespace cr {

class FilePrefsStorage final : public PrefsStorage {
public:
    // Nothing is touched until Load or Save; Save creates the folder when it is missing.
    explicit FilePrefsStorage(std::filesystem::path dataDir);

    // Unfinished saves a killed game left behind (temporary files over a minute old) are removed first.
    // A missing file gives an empty map quietly. A file that cannot be read as a JSON object is renamed to
    // prefs.json.bad (replacing an older one) with one log line, and gives an empty map. Members of a kind the
    // store does not hold are skipped with one log line each.
    PrefMap Load() override;
    // Replaces the file atomically: a crash leaves either the old file or the new one, never a mix. The first
    // failure of this storage is logged; later ones stay quiet, since the game carries on either way.
    bool Save(const PrefMap& values) override;

    const std::filesystem::path& File() const { return file_; }

    // A preference file is a few hundred bytes; anything this large is not ours, and is not read into memory.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1u << 20;
    // Temporary files are named this plus six characters.
    static constexpr std::string_view TEMP_PREFIX = "prefs.json.tmp-";
    static constexpr std::chrono::seconds UNFINISHED_SAVE_AGE{60};

private:
    bool Write(const PrefMap& values, std::string& whyNot) const;
    PrefMap SetAside(const std::string& why) const;
    void RemoveUnfinishedSaves() const;

    std::filesystem::path dir_;
    std::filesystem::path file_;
    bool saveFailureLogged_ = false;
};

}  // namespace cr
