#include "platform/native/prefs_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <charconv>
#include <climits>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

// Floats are written as single precision, so the text is the shortest that gives back the same float (0.1f is
// "0.1", not "0.10000000149011612").
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

// Reads the members of the top-level object straight from the parser. Going through a document of doubles would
// round a float's text twice (text to double to float), which gives a different float for a few values; here the
// number's own text is read as a float. Members the store cannot hold are noted and skipped; a nested value is
// stepped over whole.
class MemberReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    PrefMap values;
    std::vector<std::string> skipped;  // one line per member left out
    std::string damage;                // why the text is not a preference file; empty when it is one

    bool null() override { return Skip("null is not a kind the store keeps"); }
    bool boolean(bool) override { return Skip("a boolean is not a kind the store keeps"); }
    bool number_integer(number_integer_t v) override { return Integer(v >= INT_MIN && v <= INT_MAX, v, v); }
    bool number_unsigned(number_unsigned_t v) override {
        return Integer(v <= static_cast<number_unsigned_t>(INT_MAX), static_cast<std::int64_t>(v), v);
    }
    bool number_float(number_float_t, const string_t& text) override {
        if (!AtMember()) return Other();
        float v = 0.0f;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size())
            return Skip("the number " + text + " cannot be held by a float");
        values.insert_or_assign(key_, v);
        return true;
    }
    bool string(string_t& v) override {
        if (!AtMember()) return Other();
        values.insert_or_assign(key_, std::move(v));
        return true;
    }
    bool binary(binary_t&) override { return Skip("binary data is not a kind the store keeps"); }
    bool start_object(std::size_t) override {
        if (depth_ > 0) return Nested("an object");
        ++depth_;
        return true;
    }
    bool key(string_t& k) override {
        if (depth_ == 1) key_ = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (depth_ > 0) return Nested("an array");
        damage = "not a JSON object";
        return false;
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        damage = e.what();
        return false;
    }

private:
    bool AtMember() const { return depth_ == 1; }
    // A scalar at the top: valid JSON, but not ours. Nested scalars belong to a member already skipped.
    bool Other() {
        if (depth_ > 0) return true;
        damage = "not a JSON object";
        return false;
    }
    bool Skip(const std::string& why) {
        if (!AtMember()) return Other();
        skipped.push_back("prefs.json: skipped \"" + key_ + "\": " + why);
        values.erase(key_);  // a later member of the same name wins, as in any JSON reader
        return true;
    }
    template <class V>
    bool Integer(bool fits, std::int64_t v, V shown) {
        if (!AtMember()) return Other();
        if (!fits) return Skip("the integer " + std::to_string(shown) + " is beyond the range of an int");
        values.insert_or_assign(key_, static_cast<int>(v));
        return true;
    }
    bool Nested(const std::string& kind) {
        if (AtMember()) Skip(kind + " is not a kind the store keeps");
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }

    int depth_ = 0;  // 1 inside the top-level object
    std::string key_;
};

std::string ToText(const PrefMap& values) {
    FloatJson document = FloatJson::object();
    for (const auto& [key, value] : values) {
        if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
            // JSON has no infinity or NaN; such a value comes from a fault in the game, not from the player.
            log::Line("prefs: \"" + key + "\" is not a finite number; left out of prefs.json");
            continue;
        }
        // The key goes in by an init-capture: clang before 16 cannot capture a structured binding.
        std::visit([&document, &name = key](const auto& v) { document[name] = v; }, value);
    }
    try {
        return document.dump(2);
    } catch (const nlohmann::json::type_error&) {
        log::Line("prefs: some texts are not valid UTF-8; their bad bytes are saved as U+FFFD");
        return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads up to `limit` bytes; false (errno set) when reading fails.
bool ReadUpTo(int fd, std::size_t limit, std::string& text) {
    text.assign(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, text.data() + got, limit - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return true;
}

// Renames `from` to `to` unless something is already called `to`: 0, EEXIST when the name is taken, or the
// error of the rename.
int RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot refuse to replace: look first. Only another copy of the game setting the same
    // damage aside at the same moment could come between.
#endif
    std::error_code ec;
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

FilePrefsStorage::FilePrefsStorage(std::filesystem::path dataDir)
    : dir_(std::move(dataDir)), file_(dir_ / "prefs.json") {}

FilePrefsStorage::~FilePrefsStorage() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string FilePrefsStorage::Folder() const { return dir_.empty() ? std::string(".") : dir_.string(); }

// One copy of the game saves to a folder at a time. Each copy loads the whole file once and writes its whole map
// back, so two copies saving in turn would each undo the other's progress; and merging key by key cannot tell
// which of two level records is further on, since they are encrypted. The lock is flock() on the folder
// itself, which adds no file to it and goes with the process however it ends (a crash or a kill included).
void FilePrefsStorage::TakeLock() {
    const std::string folder = Folder();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // Missing: the first save makes it, and locks it then. Not a folder, or one that may not be listed:
        // there is nothing to lock, and the save fails or goes ahead unguarded.
        if (errno != ENOENT) lock_ = Lock::NONE;
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lockFd_ = fd;
        lock_ = Lock::HELD;
        return;
    }
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) {
        lock_ = Lock::BUSY;
        neverSave_ = "another copy of the game is using " + folder;
        return;
    }
    lock_ = Lock::NONE;
    log::Line("prefs: " + folder + " cannot be locked (" + ErrnoText(code) +
              "); another copy of the game started on it could save over this one's progress");
}

void FilePrefsStorage::RemoveUnfinishedSaves() const {
    // A save killed between creating its temporary file and renaming it leaves the file behind. One
    // younger than a minute may belong to another copy of the game saving right now, so it stays.
    std::error_code ec;
    fs::directory_iterator it(dir_.empty() ? fs::path(".") : dir_, ec);
    if (ec) return;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.size() != TEMP_PREFIX.size() + 6 || name.compare(0, TEMP_PREFIX.size(), TEMP_PREFIX) != 0) continue;
        std::error_code e;
        if (!entry.is_regular_file(e) || e) continue;
        const auto written = entry.last_write_time(e);
        if (e || now - written < UNFINISHED_SAVE_AGE) continue;
        if (fs::remove(entry.path(), e)) ++removed;
    }
    if (removed > 0) log::Line("removed " + std::to_string(removed) + " unfinished save file(s) from " + dir_.string());
}

PrefMap FilePrefsStorage::Load() {
    loaded_ = true;
    if (lock_ == Lock::NOT_YET) TakeLock();
    // While another copy holds the folder, its temporary files are its own.
    if (lock_ != Lock::BUSY) RemoveUnfinishedSaves();

    std::error_code ec;
    if (fs::symlink_status(file_, ec).type() == fs::file_type::not_found) return {};  // first run, or no folder yet

    // Opened without waiting (a named pipe would block a plain open), then asked what it is.
    const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return LeaveAlone("cannot be read (" + ErrnoText(errno) + ")");
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return LeaveAlone("is not a file");
    }
    std::string text;
    const bool read = ReadUpTo(fd, MAX_FILE_BYTES + 1, text);
    const int code = errno;
    ::close(fd);
    if (!read) return LeaveAlone("cannot be read (" + ErrnoText(code) + ")");

    if (text.size() > MAX_FILE_BYTES) return SetAside("larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
    if (text.empty()) return SetAside("empty");
    MemberReader reader;
    if (!nlohmann::json::sax_parse(text, &reader) || !reader.damage.empty())
        return SetAside(reader.damage.empty() ? std::string("not JSON") : reader.damage);
    for (const auto& line : reader.skipped) log::Line(line);
    return std::move(reader.values);
}

// The newest damage takes the first free name: an older file kept aside may be the only copy of the player's
// progress, and whatever else has the name (a folder, say) is not ours to replace.
PrefMap FilePrefsStorage::SetAside(const std::string& why) {
    std::string error = "no free name";
    for (int n = 1; n <= SET_ASIDE_NAMES; ++n) {
        const std::string name = n == 1 ? std::string("prefs.json.bad") : "prefs.json.bad-" + std::to_string(n);
        const int code = RenameWithoutReplacing(file_, dir_ / name);
        if (code == 0) {
            log::Line(file_.string() + " is damaged (" + why + "); kept aside as " + name + ", starting with defaults");
            return {};
        }
        if (code != EEXIST && code != ENOTEMPTY && code != EISDIR) {
            error = ErrnoText(code);
            break;
        }
    }
    return LeaveAlone("is damaged (" + why + ") and could not be kept aside (" + error + ")");
}

// A file that may hold the player's progress but cannot be read now (another user's, a broken link, a failing
// disk) or moved aside: no save of this run may replace it.
PrefMap FilePrefsStorage::LeaveAlone(const std::string& why) {
    neverSave_ = file_.string() + " " + why + "; it is left as it is";
    log::Line("progress will not be kept: " + neverSave_ + " and the game starts with defaults");
    saveFailureLogged_ = true;  // said once, here
    return {};
}

bool FilePrefsStorage::Save(const PrefMap& values) {
    std::string whyNot;
    if (Write(values, whyNot)) return true;
    if (!saveFailureLogged_) {
        log::Line("progress will not be kept: " + whyNot);
        saveFailureLogged_ = true;
    }
    return false;
}

bool FilePrefsStorage::Write(const PrefMap& values, std::string& whyNot) {
    if (!neverSave_.empty()) {
        whyNot = neverSave_;
        return false;
    }
    std::error_code ec;
    if (!dir_.empty()) fs::create_directories(dir_, ec);
    if (ec) {
        whyNot = "cannot create the folder " + dir_.string() + " (" + ec.message() + ")";
        return false;
    }
    if (lock_ == Lock::NOT_YET) {
        TakeLock();
        // Loaded while the folder was missing, so these values started from nothing: a file there now was
        // saved by another copy of the game meanwhile, and holds more than they do.
        const bool savedMeanwhile =
            loaded_ && fs::symlink_status(file_, ec).type() != fs::file_type::not_found;
        if (lock_ != Lock::BUSY && savedMeanwhile)
            neverSave_ = "another copy of the game saved in " + Folder() + " after this one started";
        if (!neverSave_.empty()) {
            whyNot = neverSave_;
            return false;
        }
    }
    const std::string text = ToText(values);

    // A fresh, uniquely named file in the same folder, so the rename below stays on one file system (and so is
    // atomic) and two writers never share a half-written file. mkstemp makes it readable by the player only.
    std::string temp = (dir_ / (std::string(TEMP_PREFIX) + "XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        whyNot = "cannot create a file in " + dir_.string() + " (" + ErrnoText(errno) + ")";
        return false;
    }
    const auto fail = [&](const std::string& what) {
        whyNot = what + " (" + ErrnoText(errno) + ")";
        ::unlink(temp.c_str());
        return false;
    };
    if (!WriteAll(fd, text)) {
        const int code = errno;
        ::close(fd);
        errno = code;
        return fail("cannot write " + temp);
    }
    // The data must be on the disk before the new name points at it, or a crash could leave an empty prefs.json.
    if (::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        errno = code;
        return fail("cannot flush " + temp);
    }
    if (::close(fd) != 0) return fail("cannot close " + temp);
    if (::rename(temp.c_str(), file_.c_str()) != 0) return fail("cannot rename " + temp + " to " + file_.string());

    // Makes the rename itself durable. The values are already in place when this fails (some file systems cannot
    // sync a folder), so it does not count as a failure to keep them.
    const std::string folder = dir_.empty() ? std::string(".") : dir_.string();
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace cr
