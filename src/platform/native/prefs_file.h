#pragma once
// The desktop storage of the preference store: one flat JSON object in <data folder>/prefs.json. Ints are JSON
// integers and floats always carry a fraction or an exponent (1.0), so each value comes back as the kind it went in.
//
// What must stay true: a file the game could not read is never written over, and neither is the progress of
// another copy of the game. So one copy at a time saves to a data folder (it holds an advisory lock on the
// folder); a second copy plays with the values it loaded and keeps nothing, and says so once.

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
    ~FilePrefsStorage() override;  // lets go of the folder
    FilePrefsStorage(const FilePrefsStorage&) = delete;
    FilePrefsStorage& operator=(const FilePrefsStorage&) = delete;

    // Locks the folder, when it exists, for as long as this storage lives; when another copy of the game holds
    // it, this one loads as usual but will not save. Unfinished saves a killed game left behind (temporary
    // files over a minute old) are removed first. A missing file gives an empty map quietly. A file that cannot
    // be read as a JSON object is renamed to prefs.json.bad, or to the first free prefs.json.bad-N (an older
    // one is never replaced), with one log line, and gives an empty map. A prefs.json that is there but cannot
    // be read at all (not a file, a broken link, no permission, a read error), or that is damaged and cannot be
    // renamed, is left as it is: an empty map, one log line, and no save of this storage will replace it.
    // Members of a kind the store does not hold are skipped with one log line each.
    PrefMap Load() override;
    // Replaces the file atomically: a crash leaves either the old file or the new one, never a mix. The first
    // failure of this storage is logged ("progress will not be kept: ..."); later ones stay quiet, since the
    // game carries on either way.
    bool Save(const PrefMap& values) override;

    const std::filesystem::path& File() const { return file_; }

    // A preference file is a few hundred bytes; anything this large is not ours, and is not read into memory.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1u << 20;
    // Temporary files are named this plus six characters.
    static constexpr std::string_view TEMP_PREFIX = "prefs.json.tmp-";
    static constexpr std::chrono::seconds UNFINISHED_SAVE_AGE{60};
    // Names a damaged file may be kept under: prefs.json.bad, then prefs.json.bad-2 up to this number.
    static constexpr int SET_ASIDE_NAMES = 10;

private:
    enum class Lock {
        NOT_YET,  // the folder did not exist; the first save makes it and locks it
        HELD,     // this storage is the one that saves to the folder
        BUSY,     // another copy of the game holds the folder
        NONE,     // the folder's file system keeps no locks: saves go ahead unguarded
    };

    void TakeLock();
    bool Write(const PrefMap& values, std::string& whyNot);
    PrefMap SetAside(const std::string& why);
    PrefMap LeaveAlone(const std::string& why);
    void RemoveUnfinishedSaves() const;
    std::string Folder() const;

    std::filesystem::path dir_;
    std::filesystem::path file_;
    int lockFd_ = -1;  // the folder, opened and locked while Lock::HELD
    Lock lock_ = Lock::NOT_YET;
    bool loaded_ = false;
    // Set once this storage must not save again, with the reason after "progress will not be kept: ".
    std::string neverSave_;
    bool saveFailureLogged_ = false;
};

}  // namespace cr
