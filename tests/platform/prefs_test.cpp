#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/native/prefs_file.h"
#include "platform/store/prefs_store.h"

namespace {

namespace fs = std::filesystem;
using cr::FilePrefsStorage;
using cr::MemoryPrefsStorage;
using cr::PrefMap;
using cr::PrefsStore;
using namespace std::string_literals;

// The text of the number written for a key in a flat JSON object: what follows "key": up to the next comma, brace
// or white space.
std::string NumberText(const std::string& json, const std::string& key) {
    std::size_t at = json.find('"' + key + '"');
    if (at == std::string::npos) return "(no such key)";
    at = json.find_first_not_of(" \t\r\n:", at + key.size() + 2);
    if (at == std::string::npos) return "(nothing after the key)";
    return json.substr(at, json.find_first_of(", \t\r\n}", at) - at);
}

// ---- the store over memory ----

TEST(PrefsStoreTest, GettersGiveTheFallbackForAbsentKeysAndOtherKinds) {
    PrefsStore store(std::make_unique<MemoryPrefsStorage>(PrefMap{{"I", 7}, {"F", 2.5f}, {"S", "5"s}}));
    EXPECT_EQ(store.GetInt("I", -1), 7);
    EXPECT_EQ(store.GetFloat("F", -1.0f), 2.5f);
    EXPECT_EQ(store.GetString("S", "fallback"), "5");

    for (const char* key : {"I", "F", "S", "ABSENT"}) {
        SCOPED_TRACE(key);
        const std::string k = key;
        // Each key answers only for its own kind: no int from the text "5", no float from the int 7.
        if (k != "I") {
            EXPECT_EQ(store.GetInt(k, -1), -1);
        }
        if (k != "F") {
            EXPECT_EQ(store.GetFloat(k, -1.5f), -1.5f);
        }
        if (k != "S") {
            EXPECT_EQ(store.GetString(k, "fallback"), "fallback");
        }
        EXPECT_EQ(store.HasKey(k), k != "ABSENT");  // a key of another kind is still there
    }
    EXPECT_EQ(store.GetInt("ABSENT"), 0);
    EXPECT_EQ(store.GetFloat("ABSENT"), 0.0f);
    EXPECT_EQ(store.GetString("ABSENT"), "");
}

TEST(PrefsStoreTest, SettersReplaceAnyKindAndDeleteRemoves) {
    PrefsStore store(std::make_unique<MemoryPrefsStorage>());
    store.SetInt("K", 3);
    store.SetString("K", "three");
    EXPECT_EQ(store.GetInt("K", -1), -1);
    EXPECT_EQ(store.GetString("K"), "three");
    store.SetFloat("K", 3.5f);
    EXPECT_EQ(store.GetString("K", "none"), "none");
    EXPECT_EQ(store.GetFloat("K"), 3.5f);
    EXPECT_EQ(store.Values().size(), 1u);

    store.DeleteKey("K");
    EXPECT_FALSE(store.HasKey("K"));
    EXPECT_EQ(store.GetFloat("K", 9.0f), 9.0f);
    store.DeleteKey("K");  // deleting what is not there is harmless
    EXPECT_TRUE(store.Values().empty());
}

TEST(PrefsStoreTest, LoadsAtOnceAndKeepsOnlyWhenSaved) {
    auto owned = std::make_unique<MemoryPrefsStorage>(PrefMap{{"RUN", 4}});
    MemoryPrefsStorage& memory = *owned;
    PrefsStore store(std::move(owned));
    EXPECT_EQ(store.GetInt("RUN"), 4);
    EXPECT_EQ(&store.Storage(), &memory);

    store.SetInt("RUN", 5);
    store.SetInt("SOUND", 0);
    EXPECT_EQ(memory.saveCount, 0);
    EXPECT_EQ(memory.saved, (PrefMap{{"RUN", 4}}));

    EXPECT_TRUE(store.Save());
    EXPECT_EQ(memory.saveCount, 1);
    EXPECT_EQ(memory.saved, store.Values());

    memory.refuseSaves = true;
    store.SetInt("RUN", 6);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(memory.saved.at("RUN"), cr::PrefValue(5));
    EXPECT_EQ(store.GetInt("RUN"), 6);  // the run goes on with the value it set
}

// ---- the file on disk ----

class PrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() / ("chromaring-prefs-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path File() const { return dir_ / "prefs.json"; }
    fs::path BadFile() const { return dir_ / "prefs.json.bad"; }
    std::unique_ptr<FilePrefsStorage> Storage() const { return std::make_unique<FilePrefsStorage>(dir_); }

    static void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << "cannot write " << path;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir_;
};

TEST_F(PrefsFileTest, AllThreeKindsComeBackAsTheyWentIn) {
    PrefsStore store(Storage());
    store.SetInt("RUN", 2);
    store.SetInt("SOUND", 0);
    store.SetInt("LOW", INT_MIN);
    store.SetInt("HIGH", INT_MAX);
    store.SetFloat("VOLUME", 1.0f);
    store.SetFloat("TENTH", 0.1f);
    store.SetString("38F99ABBC1D339C277C0669E7BC373C0", "AQIDBAUGBwiCl6X2vatVmBe8G99iPHFI");
    store.SetString("TEXT", "line\n\"quoted\" \\ tab\t ünïcødé €");
    store.SetString("EMPTY", "");
    store.SetString("ünï key", "x");
    ASSERT_TRUE(store.Save());

    PrefsStore reloaded(Storage());
    // Comparing the variants compares the kinds too: an int must not come back as a float or the other way round.
    EXPECT_EQ(reloaded.Values(), store.Values());

    const std::string text = Read(File());
    EXPECT_EQ(NumberText(text, "VOLUME"), "1.0") << text;
    EXPECT_EQ(NumberText(text, "TENTH"), "0.1") << text;
    EXPECT_EQ(NumberText(text, "RUN"), "2") << text;
    EXPECT_EQ(NumberText(text, "HIGH"), "2147483647") << text;
}

TEST_F(PrefsFileTest, FloatsComeBackBitForBit) {
    const float cases[] = {
        0.1f, 1.0f, -0.0f, 1.0f / 3.0f, 123456.79f, 16777216.0f, 1e20f, 1e-30f,
        std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::denorm_min(), std::nextafter(1.0f, 2.0f),
        // 7.038531e-26: read as a double first and then narrowed, its shortest text lands on the next float up.
        std::bit_cast<float>(0x15ae43fdu),
    };
    PrefsStore store(Storage());
    for (std::size_t i = 0; i < std::size(cases); ++i) store.SetFloat("F" + std::to_string(i), cases[i]);
    ASSERT_TRUE(store.Save());

    PrefsStore reloaded(Storage());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << cases[i]);
        const std::string key = "F" + std::to_string(i);
        ASSERT_TRUE(std::holds_alternative<float>(reloaded.Values().at(key)));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reloaded.GetFloat(key, 7.0f)), std::bit_cast<std::uint32_t>(cases[i]));
    }
}

TEST_F(PrefsFileTest, MissingFileOrFolderLoadsEmptyWithoutALogLine) {
    cr::log::Capture capture;
    EXPECT_TRUE(FilePrefsStorage(dir_).Load().empty());
    EXPECT_TRUE(FilePrefsStorage(dir_ / "not" / "made").Load().empty());
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_FALSE(fs::exists(dir_ / "not"));  // loading alone creates nothing
}

TEST_F(PrefsFileTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // A well-formed object just over the size cap: the size alone must be enough to refuse it.
    const std::string padding(FilePrefsStorage::MAX_FILE_BYTES, 'x');
    const std::string oversize = R"({"A":")" + padding + R"("})";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage", "this is not what we wrote"},
        {"empty", ""},
        {"truncated", R"({"RUN": 3, "SOUND": )"},
        {"an array", R"([{"RUN": 3}])"},
        {"a bare string", R"("RUN")"},
        {"trailing garbage", R"({"RUN": 3} {)"},
        {"binary", "\x00\xff\xfe\x01\x7f{\"RUN\":3}\x00"s},
        {"invalid UTF-8 in a text", "{\"NAME\": \"\xc3\x28\"}"},
        {"over-size", oversize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(BadFile());
        Write(File(), c.bytes);
        cr::log::Capture capture;
        PrefsStore store(Storage());
        EXPECT_TRUE(store.Values().empty());
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_TRUE(Read(BadFile()) == c.bytes) << "prefs.json.bad does not hold the original bytes";
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_TRUE(capture.Contains("kept aside as prefs.json.bad")) << capture.lines[0];
    }
}

// A damaged file already kept aside may be the only copy of the player's progress, so a newer one never
// replaces it, and neither does anything else in the way of the name: the newer file takes the next free name.
TEST_F(PrefsFileTest, ADamagedFileIsKeptAsideUnderAFreeNameAndNothingIsReplaced) {
    const auto older = [&](const std::string& name) { Write(dir_ / name, "older " + name); };
    const auto folder = [&](const std::string& name) {
        fs::create_directories(dir_ / name);
        Write(dir_ / name / "inside", "x");
    };
    struct Case {
        const char* what;
        std::vector<std::function<void()>> inTheWay;
        const char* keptAs;
    };
    const Case cases[] = {
        {"nothing in the way", {}, "prefs.json.bad"},
        {"an older damaged file", {[&] { older("prefs.json.bad"); }}, "prefs.json.bad-2"},
        {"a folder in the way", {[&] { folder("prefs.json.bad"); }}, "prefs.json.bad-2"},
        {"two names taken", {[&] { older("prefs.json.bad"); }, [&] { folder("prefs.json.bad-2"); }},
         "prefs.json.bad-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& put : c.inTheWay) put();
        const std::set<std::string> before = Names();
        Write(File(), "{damaged");
        cr::log::Capture capture;
        {
            PrefsStore store(Storage());
            EXPECT_TRUE(store.Values().empty());
            EXPECT_EQ(capture.lines.size(), 1u);
            EXPECT_EQ(capture.Count("kept aside as "s + c.keptAs + ", starting with defaults"), 1);
            store.SetInt("RUN", 2);
            EXPECT_TRUE(store.Save());
        }
        EXPECT_EQ(Read(dir_ / c.keptAs), "{damaged");
        std::set<std::string> expected = before;
        expected.insert({"prefs.json", c.keptAs});
        EXPECT_EQ(Names(), expected);
        // What was in the way is as it was.
        for (const std::string& name : before) {
            if (fs::is_directory(dir_ / name)) {
                EXPECT_EQ(Read(dir_ / name / "inside"), "x") << name;
            } else {
                EXPECT_EQ(Read(dir_ / name), "older " + name);
            }
        }
        EXPECT_EQ(PrefsStore(Storage()).GetInt("RUN"), 2);
    }
}

// When no name is free the damaged file stays where it is, and so no save may replace it.
TEST_F(PrefsFileTest, ADamagedFileThatCannotBeKeptAsideIsNeverReplaced) {
    for (int n = 1; n <= FilePrefsStorage::SET_ASIDE_NAMES; ++n)
        fs::create_directories(dir_ / (n == 1 ? "prefs.json.bad"s : "prefs.json.bad-" + std::to_string(n)));
    Write(File(), "{damaged");
    cr::log::Capture capture;
    PrefsStore store(Storage());
    EXPECT_TRUE(store.Values().empty());
    store.SetInt("RUN", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].rfind("progress will not be kept: ", 0), 0u) << capture.lines[0];
    EXPECT_TRUE(capture.Contains("could not be kept aside")) << capture.lines[0];
    EXPECT_EQ(Read(File()), "{damaged");
    EXPECT_EQ(Names().size(), static_cast<std::size_t>(FilePrefsStorage::SET_ASIDE_NAMES) + 1);
}

// A prefs.json that is there but cannot be read may hold the player's progress (a file left owned by another
// user after a run under sudo reads as "permission denied"), so it is left as it is and nothing is saved over
// it. Tests run as root, for whom permission bits stop nothing; these entries cannot be read by root either.
TEST_F(PrefsFileTest, AFileThatCannotBeReadIsLeftAsItIsAndNothingIsSaved) {
    struct Case {
        const char* what;
        std::function<void()> make;
        fs::file_type type;  // what prefs.json itself is, before and after
    };
    const Case cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0); }, fs::file_type::fifo},
        {"a folder", [&] { fs::create_directories(File()); }, fs::file_type::directory},
        {"a link to itself", [&] { fs::create_symlink("prefs.json", File()); }, fs::file_type::symlink},
        {"a link to nothing (a drive not mounted)", [&] { fs::create_symlink(dir_ / "gone" / "prefs.json", File()); },
         fs::file_type::symlink},
        // Reading this process's memory from address 0 fails with an I/O error, as a failing disk would.
        {"a file whose reading fails", [&] { fs::create_symlink("/proc/self/mem", File()); }, fs::file_type::symlink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make();
        const fs::path target = c.type == fs::file_type::symlink ? fs::read_symlink(File()) : fs::path();
        cr::log::Capture capture;
        PrefsStore store(Storage());
        EXPECT_TRUE(store.Values().empty());
        store.SetInt("RUN", 2);
        EXPECT_FALSE(store.Save());
        store.SetInt("RUN", 3);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(store.GetInt("RUN"), 3) << "the run goes on with its own values";
        EXPECT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(capture.Count("progress will not be kept: " + File().string()), 1);
        EXPECT_EQ(fs::symlink_status(File()).type(), c.type);
        if (c.type == fs::file_type::symlink) {
            std::error_code ec;  // not a link any more: an empty path and an error
            EXPECT_EQ(fs::read_symlink(File(), ec), target);
        }
        EXPECT_EQ(Names(), std::set<std::string>{"prefs.json"});
    }
}

// ---- two copies of the game on one data folder ----

// The first store to load (or, on a folder not made yet, to save) is the one copy that saves; a second one
// plays with the values it loaded and keeps nothing, so the first one's progress is never written over.
// flock() locks belong to each opening of the folder, so two stores in one process stand for two games.
TEST_F(PrefsFileTest, ASecondCopyOnTheFolderPlaysWithoutSavingAndSaysSoOnce) {
    Write(File(), R"({"LEVEL": 14, "RUN": 3})");
    auto first = std::make_unique<PrefsStore>(Storage());
    PrefsStore second(Storage());
    EXPECT_EQ(second.GetInt("LEVEL"), 14) << "the second copy plays on the saved progress";

    first->SetInt("LEVEL", 25);
    EXPECT_TRUE(first->Save());
    cr::log::Capture capture;
    second.SetInt("LEVEL", 15);
    EXPECT_FALSE(second.Save());
    EXPECT_FALSE(second.Save());
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], "progress will not be kept: another copy of the game is using " + dir_.string());
    first->SetInt("RUN", 4);
    EXPECT_TRUE(first->Save());
    EXPECT_EQ(PrefsStore(Storage()).Values(), (PrefMap{{"LEVEL", 25}, {"RUN", 4}}));

    // The lock goes with the first copy; a copy started after it saves again.
    first.reset();
    EXPECT_FALSE(second.Save()) << "the second copy's values are older than the file";
    PrefsStore third(Storage());
    third.SetInt("RUN", 5);
    EXPECT_TRUE(third.Save());
    EXPECT_EQ(PrefsStore(Storage()).Values(), (PrefMap{{"LEVEL", 25}, {"RUN", 5}}));
}

TEST_F(PrefsFileTest, OnAFolderNotMadeYetOnlyTheFirstCopyToSaveKeepsSaving) {
    const fs::path data = dir_ / "data";
    const auto storage = [&] { return std::make_unique<FilePrefsStorage>(data); };
    {
        PrefsStore a(storage()), b(storage());
        a.SetInt("RUN", 2);
        EXPECT_TRUE(a.Save());
        cr::log::Capture capture;
        b.SetInt("RUN", 9);
        EXPECT_FALSE(b.Save());
        EXPECT_EQ(capture.Count("progress will not be kept: another copy of the game is using"), 1);
        a.SetInt("LEVEL", 1);
        EXPECT_TRUE(a.Save());
    }
    EXPECT_EQ(PrefsStore(storage()).Values(), (PrefMap{{"LEVEL", 1}, {"RUN", 2}}));

    // A copy that came and went while the first one had not saved yet: the first one's values are older than
    // what the other one saved, so it must not write them.
    fs::remove_all(data);
    PrefsStore slow(storage());
    {
        PrefsStore quick(storage());
        quick.SetInt("RUN", 2);
        EXPECT_TRUE(quick.Save());
    }
    cr::log::Capture capture;
    slow.SetInt("RUN", 7);
    EXPECT_FALSE(slow.Save());
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].rfind("progress will not be kept: another copy of the game saved in", 0), 0u)
        << capture.lines[0];
    EXPECT_EQ(PrefsStore(storage()).GetInt("RUN"), 2);
}

TEST_F(PrefsFileTest, FileAtTheSizeCapStillLoads) {
    const std::string head = R"({"A":")", tail = R"("})";
    const std::size_t length = FilePrefsStorage::MAX_FILE_BYTES - head.size() - tail.size();
    const std::string text = head + std::string(length, 'x') + tail;
    ASSERT_EQ(text.size(), FilePrefsStorage::MAX_FILE_BYTES);
    Write(File(), text);
    PrefsStore store(Storage());
    EXPECT_EQ(store.GetString("A").size(), length);
    EXPECT_FALSE(fs::exists(BadFile()));
}

TEST_F(PrefsFileTest, SavingWorksAgainAfterADamagedFile) {
    Write(File(), "{{{");
    {
        PrefsStore store(Storage());
        store.SetInt("RUN", 2);
        EXPECT_TRUE(store.Save());
    }
    PrefsStore reloaded(Storage());
    EXPECT_EQ(reloaded.GetInt("RUN"), 2);
    EXPECT_EQ(Read(BadFile()), "{{{");
}

TEST_F(PrefsFileTest, MembersOfOtherKindsAreSkippedAndTheRestLoads) {
    Write(File(), R"({
        "RUN": 3, "VOLUME": 0.5, "NAME": "x", "HIGH": 2147483647, "LOW": -2147483648, "WHOLE": 2.0,
        "FLAG": true, "NOTHING": null, "LIST": [1, 2], "OBJ": {"RUN": 1},
        "OVER": 2147483648, "UNDER": -2147483649, "HUGE": 1e39
    })");
    cr::log::Capture capture;
    PrefsStore store(Storage());
    EXPECT_EQ(store.Values(), (PrefMap{{"RUN", 3}, {"VOLUME", 0.5f}, {"NAME", "x"s}, {"HIGH", INT_MAX},
                                       {"LOW", INT_MIN}, {"WHOLE", 2.0f}}));
    const char* skipped[] = {"FLAG", "NOTHING", "LIST", "OBJ", "OVER", "UNDER", "HUGE"};
    for (const char* key : skipped) {
        SCOPED_TRACE(key);
        EXPECT_EQ(capture.Count("\""s + key + "\""), 1);
    }
    EXPECT_EQ(capture.lines.size(), std::size(skipped));
    EXPECT_TRUE(fs::exists(File()));  // a readable file with odd members is not damaged
    EXPECT_FALSE(fs::exists(BadFile()));
}

TEST_F(PrefsFileTest, SavingLeavesNoTemporaryFileBehind) {
    PrefsStore store(Storage());
    for (int i = 0; i < 3; ++i) {
        store.SetInt("RUN", i);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(Names(), std::set<std::string>{"prefs.json"});
}

// A save killed before its rename leaves a temporary file; the next start removes it once it is old
// enough that no other copy of the game can still be writing it. Nothing else in the folder is touched.
TEST_F(PrefsFileTest, OldUnfinishedSavesAreRemovedAtLoad) {
    Write(File(), R"({"RUN": 4})");
    const std::string stale = "prefs.json.tmp-a1B2c3", fresh = "prefs.json.tmp-Zz9y8X";
    const std::vector<std::string> others = {"prefs.json.tmp-long-name", "prefs.json.bad", "notes.tmp-abcdef"};
    for (const auto& name : std::vector<std::string>{stale, fresh}) Write(dir_ / name, "{\"RUN\": 9");
    for (const auto& name : others) Write(dir_ / name, "x");
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    fs::last_write_time(dir_ / stale, old);
    for (const auto& name : others) fs::last_write_time(dir_ / name, old);
    cr::log::Capture capture;
    PrefsStore store(Storage());
    EXPECT_EQ(store.GetInt("RUN", 0), 4);
    std::set<std::string> expected{"prefs.json", fresh};
    expected.insert(others.begin(), others.end());
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(capture.Count("removed 1 unfinished save file(s)"), 1);
}

TEST_F(PrefsFileTest, ShorterSaveReplacesTheWholeOldFile) {
    PrefsStore store(Storage());
    store.SetString("LONG", std::string(5000, 'y'));
    store.SetInt("RUN", 1);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("LONG");
    ASSERT_TRUE(store.Save());

    cr::log::Capture capture;
    PrefsStore reloaded(Storage());
    EXPECT_EQ(reloaded.Values(), (PrefMap{{"RUN", 1}}));
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(PrefsFileTest, SaveCreatesAMissingDataFolder) {
    const fs::path nested = dir_ / "a" / "b";
    PrefsStore store(std::make_unique<FilePrefsStorage>(nested));
    store.SetInt("RUN", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(fs::is_regular_file(nested / "prefs.json"));
    EXPECT_EQ(PrefsStore(std::make_unique<FilePrefsStorage>(nested)).GetInt("RUN"), 2);
}

// Tests run as root, for whom permission bits stop nothing, so the folders are made unwritable by putting a regular
// file where a folder must be.
TEST_F(PrefsFileTest, UnwritableFolderFailsAndSaysSoOnce) {
    Write(dir_ / "blocker", "a file, not a folder");
    struct Case {
        const char* what;
        fs::path dataDir;
    };
    const Case cases[] = {
        {"data folder inside a regular file", dir_ / "blocker" / "data"},
        {"data folder is a regular file", dir_ / "blocker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cr::log::Capture capture;
        PrefsStore store(std::make_unique<FilePrefsStorage>(c.dataDir));
        EXPECT_TRUE(store.Values().empty());
        store.SetInt("RUN", 2);
        EXPECT_FALSE(store.Save());
        store.SetInt("RUN", 3);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(capture.Count("progress will not be kept: "), 1);
        EXPECT_EQ(store.GetInt("RUN"), 3);
    }
    EXPECT_EQ(Read(dir_ / "blocker"), "a file, not a folder");
}

TEST_F(PrefsFileTest, ValuesJsonCannotHoldDoNotBreakTheSave) {
    PrefsStore store(Storage());
    store.SetInt("RUN", 2);
    store.SetFloat("NAN", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("INF", std::numeric_limits<float>::infinity());
    store.SetString("BYTES", "ok\xff\xfe");
    cr::log::Capture capture;
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(capture.Count("\"NAN\""), 1);
    EXPECT_EQ(capture.Count("\"INF\""), 1);
    EXPECT_EQ(capture.Count("UTF-8"), 1);

    PrefsStore reloaded(Storage());
    EXPECT_EQ(reloaded.GetInt("RUN"), 2);
    EXPECT_FALSE(reloaded.HasKey("NAN"));
    EXPECT_FALSE(reloaded.HasKey("INF"));
    EXPECT_EQ(reloaded.GetString("BYTES"), "ok\xef\xbf\xbd\xef\xbf\xbd");  // each bad byte became U+FFFD
}

}  // namespace
