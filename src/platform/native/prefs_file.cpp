#include "platform/native/prefs_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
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

}  // namespace

FilePrefsStorage::FilePrefsStorage(std::filesystem::path dataDir)
    : dir_(std::move(dataDir)), file_(dir_ / "prefs.json") {}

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
    RemoveUnfinishedSaves();
    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    if (status.type() == fs::file_type::not_found) return {};  // first run, or a folder not made yet
    if (ec) {
        log::Line(file_.string() + " cannot be read (" + ec.message() + "); starting with defaults");
        return {};
    }
    if (!fs::is_regular_file(status)) {
        log::Line(file_.string() + " is not a file; starting with defaults");
        return {};
    }

    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        log::Line(file_.string() + " cannot be read (" + ErrnoText(errno) + "); starting with defaults");
        return {};
    }
    std::string text(MAX_FILE_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        log::Line(file_.string() + " cannot be read; starting with defaults");
        return {};
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    in.close();

    if (text.size() > MAX_FILE_BYTES) return SetAside("larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
    if (text.empty()) return SetAside("empty");
    MemberReader reader;
    if (!nlohmann::json::sax_parse(text, &reader) || !reader.damage.empty())
        return SetAside(reader.damage.empty() ? std::string("not JSON") : reader.damage);
    for (const auto& line : reader.skipped) log::Line(line);
    return std::move(reader.values);
}

PrefMap FilePrefsStorage::SetAside(const std::string& why) const {
    fs::path bad = file_;
    bad += ".bad";
    std::error_code ec;
    fs::rename(file_, bad, ec);  // replaces an older .bad: the latest damage is the one worth looking at
    if (ec)
        log::Line(file_.string() + " is damaged (" + why + ") and could not be kept aside (" + ec.message() +
                  "); starting with defaults");
    else
        log::Line(file_.string() + " is damaged (" + why + "); kept aside as prefs.json.bad, starting with defaults");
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

bool FilePrefsStorage::Write(const PrefMap& values, std::string& whyNot) const {
    const std::string text = ToText(values);

    std::error_code ec;
    if (!dir_.empty()) fs::create_directories(dir_, ec);
    if (ec) {
        whyNot = "cannot create the folder " + dir_.string() + " (" + ec.message() + ")";
        return false;
    }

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
