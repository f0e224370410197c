/*
 * Checks how progress and settings survive between starts, from the cipher up to the component
 * that loads them. GameData turns the level into JSON, and SecurePrefs keeps it encrypted under a
 * digest of the entry's name; sound, volumes and the run count are plain integers in the same
 * store. A value written through SecurePrefs sits in memory until it is saved, so the tests look
 * at both the live store and the saved values. A restart is imitated by building a second store
 * from the first one's saved values.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/des_encryption.h"
#include "game/game_data.h"
#include "game/level_manager.h"
#include "game/secure_prefs.h"
#include "game_test_scene.h"
#include "platform/store/crypto.h"
#include "platform/log.h"
#include "platform/store/prefs_store.h"
#include "platform/scene.h"

namespace cr {
namespace {

using testing::SavedValues;
using testing::StoreWith;

// If the file can't be opened, the text stays empty and parse throws, so a caller fails instead of
// passing with nothing compared.
nlohmann::json Vectors() {
    std::ifstream in(CHROMARING_SHARED_DIR "/vectors/secure-record.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// The hex must be valid and hold no more bytes than the vector, as neither is checked here.
// Sixteen digits such as 0102030405060708 fill all 8 bytes; shorter input leaves zeros at the end.
DESEncryption::IV IvFromHex(const std::string& hex) {
    const auto bytes = crypto::HexDecode(hex);
    DESEncryption::IV iv{};
    std::copy(bytes.value->begin(), bytes.value->end(), iv.begin());
    return iv;
}

// Upper-case hex MD5 of the entry name. Being a literal, it doesn't shift along with GenerateMD5,
// so a changed digest, which would orphan existing saves, makes the tests fail.
const std::string DIGEST_OF_SD = "38F99ABBC1D339C277C0669E7BC373C0";

TEST(DESEncryptionTest, KnownRecordsDecryptAndEncryptBackToTheSameText) {
    const nlohmann::json v = Vectors();
    const std::string password = v["password"];
    const DESEncryption des;
    ASSERT_FALSE(v["records"].empty());
    for (const auto& r : v["records"]) {
        const std::string stored = r["stored_base64"];
        // Filled beforehand so that an output left untouched can't pass for a decrypted one.
        std::string plain = "left over";
        EXPECT_TRUE(des.TryDecrypt(stored, password, plain)) << stored;
        EXPECT_EQ(plain, r["plaintext"].get<std::string>());
        // Encryption gives a repeatable text only when the vector is passed in, which is why the
        // record's own vector is used here.
        EXPECT_EQ(des.Encrypt(r["plaintext"].get<std::string>(), password, IvFromHex(r["iv_hex"])), stored);
    }
}

TEST(DESEncryptionTest, TheBuildsPasswordAndDigestKeyMatchTheKnownRecords) {
    EXPECT_EQ(SecurePrefs::GenerateMD5("SD"), DIGEST_OF_SD);
    EXPECT_EQ(SecurePrefs::PassText().size(), SecurePrefs::PASS_LENGTH);
    // The known password belongs to these two build settings only. With others the comparison is
    // skipped, but the digest and length checks above have already run.
    if (CHROMARING_PASS_START != 48 || CHROMARING_PASS_STEP != 3)
        GTEST_SKIP() << "this build uses its own password settings";
    EXPECT_EQ(SecurePrefs::PassText(), Vectors()["password"].get<std::string>());
}

TEST(DESEncryptionTest, EveryWriteDrawsAFreshVector) {
    const DESEncryption des;
    const std::string a = des.Encrypt("{\"LEVEL\":1}", SecurePrefs::PassText());
    const std::string b = des.Encrypt("{\"LEVEL\":1}", SecurePrefs::PassText());
    EXPECT_NE(a, b);
    // The two texts differ though their plaintext is equal, and both open without the vector being
    // passed, because each stored text carries its own.
    for (const std::string& stored : {a, b}) {
        std::string plain;
        EXPECT_TRUE(des.TryDecrypt(stored, SecurePrefs::PassText(), plain));
        EXPECT_EQ(plain, "{\"LEVEL\":1}");
    }
}

TEST(DESEncryptionTest, TextsThatDoNotDecryptGiveNothingAndSaySoOnStandardOutput) {
    const DESEncryption des;
    // The fixed vector keeps this text the same on every run, so the outcome of opening it with
    // the wrong password can't vary.
    const std::string otherPassword =
        des.Encrypt("{\"LEVEL\":5}", "another password", IvFromHex("0102030405060708"));
    struct Case {
        const char* name;
        std::string cipherText;
        bool reported;  // written to standard output
    };
    // The two short texts fail at different steps. Four base64 characters give 3 bytes, less than
    // the 8-byte vector; sixteen with one pad give 11, which leaves 3 after the vector and so no
    // whole 8-byte DES block. Empty input fails too, but silently.
    const std::vector<Case> table = {
        {"written with another password", otherPassword, true},
        {"not base64", "not base64!", true},
        {"shorter than its vector", "AQID", true},
        {"vector but a broken block", "AQIDBAUGBwgJCgs=", true},
        {"empty", "", false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the lines of earlier cases out of the count.
        log::Capture capture;
        std::string plain = "left over";
        EXPECT_FALSE(des.TryDecrypt(c.cipherText, SecurePrefs::PassText(), plain));
        EXPECT_EQ(plain, "");
        EXPECT_EQ(capture.stdoutLines.size(), c.reported ? 1u : 0u);
        if (c.reported && !capture.stdoutLines.empty()) {
            EXPECT_FALSE(capture.stdoutLines[0].empty());
        }
    }
    std::string plain;
    // An empty password is an ordinary failure when decrypting but an exception when encrypting.
    EXPECT_FALSE(des.TryDecrypt(otherPassword, "", plain));
    EXPECT_THROW(des.Encrypt("x", ""), std::invalid_argument);
}

TEST(SecurePrefsTest, EntriesAreStoredOnlyUnderTheDigestOfTheirName) {
    auto store = StoreWith({});
    SecurePrefs secure(*store);
    EXPECT_FALSE(secure.HasKey("SD"));
    EXPECT_EQ(secure.GetString("SD", "fallback"), "fallback");
    secure.SetString("SD", "{\"LEVEL\":3}");
    EXPECT_TRUE(secure.HasKey("SD"));
    EXPECT_FALSE(store->HasKey("SD"));
    ASSERT_TRUE(store->HasKey(DIGEST_OF_SD));
    EXPECT_NE(store->GetString(DIGEST_OF_SD), "{\"LEVEL\":3}");
    EXPECT_EQ(secure.GetString("SD"), "{\"LEVEL\":3}");
    EXPECT_EQ(secure.GetString("SD", "fallback"), "{\"LEVEL\":3}");
    // Written to memory only until Save.
    EXPECT_TRUE(SavedValues(*store).empty());
    EXPECT_TRUE(secure.Save());
    EXPECT_EQ(SavedValues(*store).count(DIGEST_OF_SD), 1u);
}

TEST(SecurePrefsTest, AnEntryInTheClearIsReadOnlyWithoutTheDigestKey) {
    auto store = StoreWith({});
    store->SetString("SD", "{\"LEVEL\":4}");
    SecurePrefs secure(*store);
    EXPECT_EQ(secure.GetString("SD"), "{\"LEVEL\":4}");
    // From here the digest key exists, so the read must give level 2 and no longer the 4 stored in
    // the clear.
    secure.SetString("SD", "{\"LEVEL\":2}");
    EXPECT_EQ(secure.GetString("SD"), "{\"LEVEL\":2}");
}

// Starts the saved-data component alone on a store, as the scene does at creation.
struct DataRun {
    explicit DataRun(PrefsStore& store) {
        // The store has to be in the services before the component wakes, because the saved values
        // are loaded then. The scene keeps only a pointer, so the store must outlive this object.
        scene.GetServices().prefs = &store;
        data = &scene.CreateObject("GameData").AddComponent<GameData>();
        scene.AwakePending();
    }
    Scene scene;
    GameData* data = nullptr;
};

PrefMap WithRecord(const std::string& plainText) {
    auto store = StoreWith({});
    SecurePrefs(*store).SetString("SD", plainText);
    // Returns the live values, so no Save is needed. The encrypted text differs from call to call
    // because each write draws a new vector.
    return store->Values();
}

// The record is sealed and opened with our own DES and PBKDF2: reading a save, reading a record that is
// there, writing one and reading it back load no libcrypto. In a fresh process, so nothing earlier in this
// one has loaded it.
TEST(CryptoLoading, ReadingAndWritingARecordLoadsNoLibcrypto) {
    // This style runs the test binary again for the child instead of only forking, so libraries
    // already loaded here are not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The checks run in the child and reach the parent only as its exit code. The five flags
    // printed to standard error read 00110 on success.
    EXPECT_EXIT(
        {
            const auto loaded = [] { return dlopen("libcrypto.so.3", RTLD_LAZY | RTLD_NOLOAD) != nullptr; };
            const bool atStart = loaded();
            PrefsStore empty(std::make_unique<MemoryPrefsStorage>());
            SecurePrefs prefs(empty);
            const bool recordFound = prefs.HasKey("SD") || !prefs.GetString("SD").empty();
            prefs.SetString("SD", "12");
            const bool readBack = prefs.GetString("SD") == "12";
            // A save that already holds a record, as a returning player's does.
            auto saved = StoreWith(WithRecord("{\"LEVEL\":5}"));
            const bool savedRead = SecurePrefs(*saved).GetString("SD") == "{\"LEVEL\":5}";
            const bool atEnd = loaded();
            std::cerr << atStart << recordFound << readBack << savedRead << atEnd << '\n';
            std::exit(!atStart && !recordFound && readBack && savedRead && !atEnd ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(GameDataTest, TheSavedLevelRecordIsReadLeniently) {
    struct Case {
        const char* name;
        PrefMap saved;
        int level;
    };
    // A whole number is accepted even as text, and one that is too large is cut to the last level.
    // A fraction is not rounded: 7.5 gives 0, as do negative numbers and anything that can't be
    // read.
    const std::vector<Case> table = {
        {"nothing saved", {}, 0},
        {"a record", WithRecord("{\"LEVEL\":7}"), 7},
        {"level as text", WithRecord("{\"LEVEL\":\"7\"}"), 7},
        {"level with a fraction", WithRecord("{\"LEVEL\":7.5}"), 0},
        {"negative level", WithRecord("{\"LEVEL\":-3}"), 0},
        {"huge level", WithRecord("{\"LEVEL\":2147483647}"), LevelManager::MAX_LEVEL_INDEX},
        {"no level key", WithRecord("{\"STAGE\":7}"), 0},
        {"not an object", WithRecord("[7]"), 0},
        {"not JSON", WithRecord("LEVEL 7"), 0},
        {"blank", WithRecord(" \t\n"), 0},
        {"in the clear under its own name", {{"SD", std::string("{\"LEVEL\":4}")}}, 4},
        {"damaged record", {{DIGEST_OF_SD, std::string("AQIDBAUGBwgJCgs=")}}, 0},
        // Written by the build that sealed records with OpenSSL (autoplay, seed 1, 3,000 frames).
        {"a record the OpenSSL build wrote", {{DIGEST_OF_SD, std::string("1hYR2UQfnpjbWFSqAGmp4w4Fxm6Qyhp1")}}, 2},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        auto store = StoreWith(c.saved);
        DataRun run(*store);
        EXPECT_EQ(run.data->currentLevel, c.level);
    }
}

TEST(GameDataTest, ARecordFromAnotherPasswordStartsAtTheFirstLevelAndIsReported) {
    const std::string foreign =
        DESEncryption().Encrypt("{\"LEVEL\":5}", "another password", IvFromHex("0102030405060708"));
    auto store = StoreWith({{DIGEST_OF_SD, foreign}});
    // Must exist before the run is built, since the record is read and the failure reported during
    // construction.
    log::Capture capture;
    DataRun run(*store);
    EXPECT_EQ(run.data->currentLevel, 0);
    ASSERT_EQ(capture.stdoutLines.size(), 1u);
    EXPECT_NE(capture.stdoutLines[0].find("DES"), std::string::npos) << capture.stdoutLines[0];
    // The damaged entry stays until the next level change overwrites it.
    EXPECT_EQ(store->GetString(DIGEST_OF_SD), foreign);
    run.data->SetCurrentLevel(1);
    EXPECT_EQ(SecurePrefs(*store).GetString("SD"), "{\"LEVEL\":1}");
}

TEST(GameDataTest, RunsAreCountedAcrossStartsOnTheSameStore) {
    auto first = StoreWith({});
    {
        DataRun run(*first);
        EXPECT_EQ(run.data->gameRun, 1);
        EXPECT_TRUE(run.data->isSoundOn);
        EXPECT_EQ(run.data->currentLevel, 0);
    }
    // The stored number is the one for the next start, so it stays one ahead of gameRun: 2 after
    // run 1, then 3 after run 2.
    ASSERT_EQ(std::get<int>(SavedValues(*first).at("RUN")), 2) << "saved, not only set";

    auto second = StoreWith(SavedValues(*first));
    DataRun run(*second);
    EXPECT_EQ(run.data->gameRun, 2);
    EXPECT_EQ(std::get<int>(SavedValues(*second).at("RUN")), 3);
}

TEST(GameDataTest, TheSoundSettingIsStoredAsOneOrZero) {
    // A missing entry means on, and so does a nonzero value such as 5.
    const std::vector<std::pair<PrefMap, bool>> table = {
        {{}, true}, {{{"SOUND", 0}}, false}, {{{"SOUND", 1}}, true}, {{{"SOUND", 5}}, true}};
    for (const auto& [saved, on] : table) {
        auto store = StoreWith(saved);
        DataRun run(*store);
        EXPECT_EQ(run.data->isSoundOn, on);
    }
    auto store = StoreWith({});
    DataRun run(*store);
    run.data->SetSoundState(false);
    EXPECT_FALSE(run.data->isSoundOn);
    EXPECT_EQ(std::get<int>(SavedValues(*store).at("SOUND")), 0);
    run.data->SetSoundState(true);
    EXPECT_EQ(std::get<int>(SavedValues(*store).at("SOUND")), 1);
}

TEST(GameDataTest, TheVolumesAreStepsSavedUnderTheirOwnKeys) {
    // Absent means full; a step out of range (an edited file) is brought to the nearest one.
    struct Case {
        PrefMap saved;
        int effects, music;
    };
    const Case cases[] = {
        {{}, GameData::VOLUME_STEPS, GameData::VOLUME_STEPS},
        {{{"EFFECTS_VOLUME", 2}, {"MUSIC_VOLUME", 0}}, 2, 0},
        {{{"EFFECTS_VOLUME", -3}, {"MUSIC_VOLUME", 99}}, 0, GameData::VOLUME_STEPS},
        {{{"EFFECTS_VOLUME", std::string("loud")}}, GameData::VOLUME_STEPS, GameData::VOLUME_STEPS},
    };
    for (const Case& c : cases) {
        auto store = StoreWith(c.saved);
        DataRun run(*store);
        EXPECT_EQ(run.data->effectsVolume, c.effects);
        EXPECT_EQ(run.data->musicVolume, c.music);
    }
    // Each change is stored as an integer and saved at once; the sound setting keeps its own key.
    auto store = StoreWith({{"SOUND", 0}});
    // The cast relies on StoreWith backing its store with memory storage.
    auto& storage = static_cast<MemoryPrefsStorage&>(store->Storage());
    DataRun run(*store);
    // Taken after the start, which saves the run count itself, so that only the two volume changes
    // are counted.
    const int saves = storage.saveCount;
    run.data->SetEffectsVolume(1);
    run.data->SetMusicVolume(7);
    EXPECT_EQ(storage.saveCount, saves + 2);
    EXPECT_EQ(std::get<int>(SavedValues(*store).at("EFFECTS_VOLUME")), 1);
    EXPECT_EQ(std::get<int>(SavedValues(*store).at("MUSIC_VOLUME")), GameData::VOLUME_STEPS);
    EXPECT_EQ(std::get<int>(SavedValues(*store).at("SOUND")), 0);
    EXPECT_FALSE(run.data->isSoundOn);
}

TEST(GameDataTest, TheLevelIsWrittenOnlyWhenItChanges) {
    auto store = StoreWith({});
    DataRun run(*store);
    auto& storage = static_cast<MemoryPrefsStorage&>(store->Storage());
    run.data->SetCurrentLevel(0);
    EXPECT_FALSE(store->HasKey(DIGEST_OF_SD)) << "index 0 is already the saved one";

    run.data->SetCurrentLevel(1);
    const int saves = storage.saveCount;
    const std::string stored = store->GetString(DIGEST_OF_SD);
    EXPECT_EQ(SecurePrefs(*store).GetString("SD"), "{\"LEVEL\":1}");
    EXPECT_EQ(run.data->SecureDataToJSON(), "{\"LEVEL\":1}");
    EXPECT_EQ(SavedValues(*store).count(DIGEST_OF_SD), 1u);

    run.data->SetCurrentLevel(1);
    EXPECT_EQ(storage.saveCount, saves);
    // Equal text proves that nothing was written: even the same level, encrypted again, would get
    // a new vector and look different.
    EXPECT_EQ(store->GetString(DIGEST_OF_SD), stored);

    auto next = StoreWith(SavedValues(*store));
    DataRun restart(*next);
    EXPECT_EQ(restart.data->currentLevel, 1);
}

}  // namespace
}  // namespace cr
