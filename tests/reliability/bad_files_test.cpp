// Bad files, as a player or a level designer meets them: each case starts the real game binary on a file that
// is wrong in one way and checks what the person sees — the exit code, the lines on standard error and output,
// and what is left in the data folder. Nothing here may crash the game; saved data never stops it starting.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/des_encryption.h"
#include "platform/store/crypto.h"
#include "game/game_data.h"
#include "game/secure_prefs.h"
#include "platform/log.h"
#include "platform/store/prefs_store.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "reliability/game_process.h"
#include "scene/game_scene.h"
#include "ui/simple_resource_text_setter.h"
#include "ui/texts.h"

namespace cr::reliability {
namespace {

const std::string DIGEST_KEY = SecurePrefs::GenerateMD5(GameData::SECURE_DATA);

// The file a game writes after reaching level 5 (index 4) on its first run.
std::string GoodPrefsFile() {
    return "{\n  \"" + DIGEST_KEY + "\": \"XHRjtlUmdaJu9tHh7eFx2P7gMpGRBSMP\",\n  \"RUN\": 2\n}";
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

std::string DescribeLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l;
    return s.empty() ? " (none)" : s;
}

// ---------------------------------------------------------------- the preference file

TEST(BadFiles, ADamagedPreferenceFileIsKeptAsideAndTheGameStartsWithDefaults) {
    const std::string good = GoodPrefsFile();
    std::string binary;
    for (int i = 0; i < 512; ++i) binary.push_back(static_cast<char>((i * 167 + 13) & 0xFF));
    const std::string huge = "{\"RUN\": 9, \"padding\": \"" + std::string(2u << 20, 'x') + "\"}";
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"damaged (not JSON)", "{\"RUN\": 9, \"SOUND\" 0}"},
        {"empty", ""},
        {"truncated half way", good.substr(0, good.size() / 2)},
        {"truncated before its closing brace", good.substr(0, good.size() - 1)},
        {"binary", binary},
        {"binary with a JSON start", "{" + Bytes({0, 0xFF, 0xFE, 0x80})},
        {"huge (2 MiB)", huge},
        {"not an object", "[9, 0]"},
        {"not UTF-8", "{\"RUN\": 9, \"name\": \"" + Bytes({0xC3, 0x28}) + "\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("bad-prefs");
        const fs::path data = dir / "data";
        fs::create_directories(data);
        WriteBytes(data / "prefs.json", c.content);

        const Finished f = RunGame({"--headless", "--frames", "30", "--seed", "1", "--data-dir", data.string(),
                                    "--summary", (dir / "summary.json").string()});
        ASSERT_EQ(f.exitCode, 0) << f.err;
        // Kept aside unchanged, for whoever wants to look at it.
        EXPECT_EQ(ReadBytes(data / "prefs.json.bad"), c.content);
        // Defaults: the first run, the first level; and this run already counted in a fresh file.
        const nlohmann::json summary = ReadSummary(dir / "summary.json");
        EXPECT_EQ(summary.value("run", -1), 1);
        EXPECT_EQ(summary.value("level_index", -1), 0);
        const nlohmann::json fresh = nlohmann::json::parse(ReadBytes(data / "prefs.json").value_or(""), nullptr, false);
        EXPECT_EQ(fresh.value("RUN", -1), 2) << fresh.dump();
        // Said once, in one line.
        const std::vector<std::string> said = LinesWith(f.ErrLines(), "prefs.json");
        ASSERT_EQ(said.size(), 1u) << DescribeLines(said);
        EXPECT_NE(said[0].find("kept aside as prefs.json.bad, starting with defaults"), std::string::npos) << said[0];
    }
}

// A damaged file already kept aside may be the only copy of the player's progress, and a folder in the way of
// the name is not the game's to replace: the newer damage takes the next free name.
TEST(BadFiles, ADamagedPreferenceFileIsKeptAsideUnderAFreeNameWhenTheNameIsTaken) {
    const struct {
        const char* name;
        bool folder;  // what holds prefs.json.bad: a folder, or an older damaged file
    } cases[] = {{"a folder in the way", true}, {"an older damaged file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("bad-prefs-taken");
        const fs::path data = dir / "data";
        const fs::path inTheWay = c.folder ? data / "prefs.json.bad" / "notes" : data / "prefs.json.bad";
        fs::create_directories(inTheWay.parent_path());
        WriteBytes(inTheWay, "older");
        WriteBytes(data / "prefs.json", "{\"RUN\": 9, \"SOUND\" 0}");

        const Finished f = RunGame({"--headless", "--frames", "30", "--seed", "1", "--data-dir", data.string(),
                                    "--summary", (dir / "summary.json").string()});
        ASSERT_EQ(f.exitCode, 0) << f.err;
        EXPECT_EQ(ReadBytes(data / "prefs.json.bad-2"), "{\"RUN\": 9, \"SOUND\" 0}");
        EXPECT_EQ(ReadBytes(inTheWay), "older");
        EXPECT_EQ(ReadSummary(dir / "summary.json").value("run", -1), 1);
        const nlohmann::json fresh = nlohmann::json::parse(ReadBytes(data / "prefs.json").value_or(""), nullptr, false);
        EXPECT_EQ(fresh.value("RUN", -1), 2) << fresh.dump();
        const std::vector<std::string> said = LinesWith(f.ErrLines(), "prefs.json");
        ASSERT_EQ(said.size(), 1u) << DescribeLines(said);
        EXPECT_NE(said[0].find("kept aside as prefs.json.bad-2, starting with defaults"), std::string::npos) << said[0];
    }
}

// A prefs.json that is there but that the game cannot read may hold the player's progress, most often a file
// another user left (owned by root after one run under sudo, mode 0600). The game plays with defaults, says
// once that it keeps nothing, and leaves the file exactly as it was. Root reads any file, so the first case
// runs the game without root's power to read past permission bits (see RunOptions); the others cannot be read
// by anyone.
TEST(BadFiles, APreferenceFileTheGameCannotReadIsLeftAsItIsAndNothingIsSaved) {
    const struct {
        const char* name;
        fs::file_type type;  // of prefs.json itself
    } cases[] = {
        {"a file the game may not read", fs::file_type::regular},
        {"a named pipe", fs::file_type::fifo},
        {"a link to a drive that is not mounted", fs::file_type::symlink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("unreadable-prefs");
        const fs::path data = dir / "data";
        const fs::path file = data / "prefs.json";
        fs::create_directories(data);
        if (c.type == fs::file_type::regular) {
            WriteBytes(file, GoodPrefsFile());
            fs::permissions(file, fs::perms::none);
        } else if (c.type == fs::file_type::fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            fs::create_symlink("/media/not-mounted/prefs.json", file);
        }

        const Finished f = RunGame({"--headless", "--autoplay", "--frames", "3000", "--seed", "1", "--data-dir",
                                    data.string(), "--summary", (dir / "summary.json").string()},
                                   {.boundByFilePermissions = true});
        ASSERT_EQ(f.exitCode, 0) << f.err;
        const nlohmann::json summary = ReadSummary(dir / "summary.json");
        EXPECT_EQ(summary.value("run", -1), 1) << "the game read the file after all: the case tests nothing";
        EXPECT_EQ(summary.value("level_index", -1), summary.value("levels_completed", -2)) << "from the first level";
        EXPECT_GE(summary.value("levels_completed", 0), 1) << "a level reached, so a save was tried";
        const std::vector<std::string> said = LinesWith(f.ErrLines(), "progress will not be kept");
        EXPECT_EQ(said.size(), 1u) << DescribeLines(f.ErrLines());
        for (const std::string& line : said) EXPECT_NE(line.find(file.string()), std::string::npos) << line;

        // Exactly as it was, and nothing set aside or half-written beside it.
        EXPECT_EQ(fs::symlink_status(file).type(), c.type);
        if (c.type == fs::file_type::regular) {
            EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::none);
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);  // so that a user can look
            EXPECT_EQ(ReadBytes(file), GoodPrefsFile());
        }
        if (c.type == fs::file_type::symlink) {
            std::error_code ec;  // no longer a link: an empty path and an error
            EXPECT_EQ(fs::read_symlink(file, ec), "/media/not-mounted/prefs.json");
        }
        for (const std::string& name : Listing(data)) EXPECT_FALSE(name.starts_with("prefs.json.")) << name;
    }
}

// ---------------------------------------------------------------- the secure level record

TEST(BadFiles, ALevelRecordThatDoesNotDecryptStartsAtTheFirstLevelAndSaysWhyOnStandardOutput) {
    const DESEncryption cipher;
    const DESEncryption::IV iv{9, 8, 7, 6, 5, 4, 3, 2};
    const std::string good = cipher.Encrypt("{\"LEVEL\":5}", SecurePrefs::PassText(), iv);
    std::string damagedLastByte = good;  // the last Base64 digit carries the last cipher byte
    damagedLastByte[damagedLastByte.size() - 2] = damagedLastByte[damagedLastByte.size() - 2] == 'A' ? 'B' : 'A';
    std::string paddingInside = good;
    paddingInside[4] = '=';
    const struct {
        const char* name;
        std::string stored;
        int level;  // the level index the game starts at
    } cases[] = {
        {"a record the game wrote", good, 5},
        {"not Base64", "level five, please", 0},
        {"too short for its vector", crypto::Base64Encode(crypto::ToBytes("short")), 0},
        {"Base64 padding in the middle", paddingInside, 0},
        {"a cipher text of no whole block", crypto::Base64Encode(crypto::ToBytes("0123456789abc")), 0},
        {"damaged, so its padding does not check out", damagedLastByte, 0},
        {"written with another password", cipher.Encrypt("{\"LEVEL\":5}", "another password!!!!", iv), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What the cipher says about this text, here in the test; the game must say the same on standard output.
        std::vector<std::string> expectedOut;
        {
            log::Capture capture;
            std::string plain;
            const bool ok = cipher.TryDecrypt(c.stored, SecurePrefs::PassText(), plain);
            ASSERT_EQ(ok, c.level != 0) << "the case does not hold what its name says";
            expectedOut = capture.stdoutLines;
        }
        ASSERT_EQ(expectedOut.size(), c.level != 0 ? 0u : 1u);

        TempDir dir("bad-record");
        const fs::path data = dir / "data";
        fs::create_directories(data);
        nlohmann::json file = {{DIGEST_KEY, c.stored}, {"RUN", 7}, {"SOUND", 0}};
        WriteBytes(data / "prefs.json", file.dump(2));

        const Finished f = RunGame({"--headless", "--frames", "30", "--seed", "1", "--data-dir", data.string(),
                                    "--summary", (dir / "summary.json").string()});
        ASSERT_EQ(f.exitCode, 0) << f.err;
        const nlohmann::json summary = ReadSummary(dir / "summary.json");
        EXPECT_EQ(summary.value("level_index", -1), c.level);
        EXPECT_EQ(summary.value("run", -1), 7) << "the rest of the file is read as usual";
        EXPECT_EQ(f.OutLines(), expectedOut);
        EXPECT_TRUE(LinesWith(f.ErrLines(), "prefs.json").empty()) << "the file itself is fine: " << f.err;
        // The record stays as it was until a level change overwrites it; the rest carries on.
        const nlohmann::json after = nlohmann::json::parse(ReadBytes(data / "prefs.json").value_or(""), nullptr, false);
        EXPECT_EQ(after.value(DIGEST_KEY, std::string()), c.stored);
        EXPECT_EQ(after.value("RUN", -1), 8);
        EXPECT_EQ(after.value("SOUND", -1), 0);
    }
}

// ---------------------------------------------------------------- the text file

struct BadTextFile {
    const char* name;
    std::optional<std::string> content;  // nothing: the file does not exist
};

const std::vector<BadTextFile>& BadTextFiles() {
    static const std::vector<BadTextFile> files = {
        {"missing", std::nullopt},
        {"empty", ""},
        {"an array", "[\"score\", \"Points\"]"},
        {"a string", "\"score\""},
        {"not JSON", "score = Points"},
        {"cut short", "{\"score\": \"Poi"},
        {"binary", Bytes({0x7B, 0x00, 0xFF, 0x22, 0x80})},
    };
    return files;
}

TEST(BadFiles, ABrokenTextFileIsSaidOnceAndTheGamePlaysOn) {
    for (const BadTextFile& c : BadTextFiles()) {
        SCOPED_TRACE(c.name);
        TempDir dir("bad-texts");
        const fs::path texts = dir / "texts.json";
        if (c.content) WriteBytes(texts, *c.content);

        const Finished f = RunGame({"--headless", "--autoplay", "--frames", "3000", "--seed", "1", "--texts",
                                    texts.string(), "--data-dir", (dir / "data").string(), "--summary",
                                    (dir / "summary.json").string()});
        ASSERT_EQ(f.exitCode, 0) << f.err;
        const std::vector<std::string> said = LinesWith(f.ErrLines(), "texts: ");
        ASSERT_EQ(said.size(), 1u) << DescribeLines(said);
        EXPECT_NE(said[0].find(texts.string()), std::string::npos) << "the line names the file: " << said[0];
        EXPECT_GE(ReadSummary(dir / "summary.json").value("levels_completed", 0), 1) << "the player got on with it";
    }
}

// The game's scene in this process, with its text file pointed elsewhere, so the captions can be read.
struct CaptionWorld {
    explicit CaptionWorld(const fs::path& textFile) {
        resources.Override("texts_en", textFile);
        scene.GetServices().prefs = &prefs;
        scene.GetServices().audio = &audio;
        scene.GetServices().resources = &resources;
        scene::SceneContext context;
        context.headless = true;
        context.dataDir = dataDir.Path();
        std::string error;
        run = scene::BuildGameScene(scene, context, error);
        EXPECT_TRUE(run) << error;
        for (std::size_t i = 0; i < scene.RootCount(); ++i) {
            std::vector<SimpleResourceTextSetter*> found;
            scene.Root(i).GetComponentsInChildren(found);
            for (SimpleResourceTextSetter* s : found) captions.push_back(s);
        }
    }
    ~CaptionWorld() { Texts::Reset(); }

    Text& CaptionText(const SimpleResourceTextSetter* s) const { return *s->Object().GetComponent<Text>(); }

    TempDir dataDir{"captions"};
    Scene scene{SceneSettings{.screenWidth = 1080, .screenHeight = 1920, .seed = 1}};
    PrefsStore prefs{std::make_unique<MemoryPrefsStorage>()};
    SilentAudio audio;
    Resources resources;
    std::unique_ptr<scene::SceneRun> run;
    std::vector<SimpleResourceTextSetter*> captions;
};

TEST(BadFiles, WithABrokenTextFileEveryCaptionKeepsItsSceneText) {
    for (const BadTextFile& c : BadTextFiles()) {
        SCOPED_TRACE(c.name);
        TempDir dir("caption-texts");
        const fs::path texts = dir / "texts.json";
        if (c.content) WriteBytes(texts, *c.content);
        log::Capture capture;
        CaptionWorld w(texts);
        ASSERT_FALSE(w.captions.empty());
        std::vector<std::string> sceneTexts;
        for (const SimpleResourceTextSetter* s : w.captions) sceneTexts.push_back(w.CaptionText(s).text);
        for (int i = 0; i < 5; ++i) w.scene.Frame(InputState{});
        for (std::size_t i = 0; i < w.captions.size(); ++i)
            EXPECT_EQ(w.CaptionText(w.captions[i]).text, sceneTexts[i]) << w.captions[i]->textToSet;
        EXPECT_EQ(capture.Count("texts: "), 1);
    }
}

// The same scene with the shipped file fills the captions that are on screen, so the check above can fail.
TEST(BadFiles, WithTheShippedTextFileTheCaptionsOnScreenAreFilled) {
    CaptionWorld w(Resources().PathOf("texts_en"));
    for (int i = 0; i < 5; ++i) w.scene.Frame(InputState{});
    int filled = 0;
    for (const SimpleResourceTextSetter* s : w.captions) {
        if (!s->Object().ActiveInHierarchy()) continue;
        const std::string expected = Texts::ForProperty(s->textToSet).value_or("?") + (s->colonAtTheEnd ? ":" : "");
        EXPECT_EQ(w.CaptionText(s).text, expected);
        filled += !w.CaptionText(s).text.empty();
    }
    EXPECT_GT(filled, 0);
}

// ---------------------------------------------------------------- the level file

// A level of two colours and two arcs with the given emitters (and whatever follows them) and colours.
std::string LevelWith(const std::string& emitters, const std::string& colours = "[0,1]") {
    return R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100,"COLOR_SET":)" + colours +
           R"(,"ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},)"
           R"({"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6,7,8,9,10,11]}],)" +
           emitters + "}";
}

TEST(BadFiles, ABrokenLevelFileIsNamedWithItsProblemAndNothingIsWritten) {
    const std::string emitters = R"("EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}])";
    const std::string goodLevel = LevelWith(emitters);
    const std::string deep = std::string(80'000, '[') + std::string(80'000, ']');
    std::string manyColours = "1";
    for (int i = 1; i < 3'000'000; ++i) manyColours += ",1";
    const struct {
        const char* name;
        std::optional<std::string> content;  // nothing: the file does not exist
        const char* problem;                 // what the message must say besides the file's name
    } cases[] = {
        {"missing", std::nullopt, "cannot read the level file"},
        {"empty", "", "not valid JSON"},
        {"not JSON", "[{\"GOAL_TYPE\": REACH_SCORE}]", "not valid JSON"},
        {"cut short", ("[" + goodLevel).substr(0, 60), "not valid JSON"},
        {"binary", Bytes({0x5B, 0x00, 0xFF, 0x5D}), "not valid JSON"},
        {"not an array", goodLevel, "must hold an array of levels, not object"},
        {"no levels", "[]", "holds no levels"},
        {"a goal that does not exist, in level 2", "[" + goodLevel + R"(,{"GOAL_TYPE":"REACH_POINTS"}])",
         "level 2: FromString<T> can not find an enum valur for the string: REACH_POINTS"},
        {"an arc colour that does not exist", R"([{"GOAL_TYPE":"REACH_SCORE","ARCS":[{"COLOR_TYPE":"PINK"}]}])",
         "level 1: FromString<T> can not find an enum valur for the string: PINK"},
        {"a pattern that does not exist", R"([{"GOAL_TYPE":"FILL_HEALTH","EMITTERS":[{"TYPE":"SPIRAL","F":1}]}])",
         "level 1: FromString<T> can not find an enum valur for the string: SPIRAL"},
        {"a colour outside the ring's palette", R"([{"GOAL_TYPE":"REACH_SCORE","COLOR_SET":[0,40]}])",
         "level 1: \"COLOR_SET\" index 40 is outside the ring's palette"},
        {"arcs that are not a list", R"([{"GOAL_TYPE":"REACH_SCORE","ARCS":{"COLOR_TYPE":"TYPE_1"}}])",
         "level 1: \"ARCS\" must be an array, not object"},
        // Nested so deep that copying a value, or writing it back as text, overflowed the stack.
        {"nested 80,000 levels deep (160 kB)", deep, "the level file: nested deeper than 64 levels"},
        {"a goal type nested 80,000 levels deep", R"([{"GOAL_TYPE":)" + deep + "}]",
         "the level file: nested deeper than 64 levels"},
        // What the reader reads but the game cannot play: refused with the check's words.
        {"two weights of 2^31 - 1 (their sum overflowed an int: abort)",
         "[" + LevelWith(R"("EMITTERS":[{"TYPE":"RANDOM_BALL","F":2147483647},{"TYPE":"RANDOM_GROUP","F":2147483647}])") + "]",
         "level 1: EMITTERS: the weights add up to 4294967294; at most 10000"},
        {"a weight of 2^31 - 1 (a 16 GB table)", "[" + LevelWith(R"("EMITTERS":[{"TYPE":"RANDOM_BALL","F":2147483647}])") + "]",
         "level 1: EMITTERS: the weights add up to 2147483647; at most 10000"},
        {"a weight of 3 x 10^8 (a 2.4 GB table)", "[" + LevelWith(R"("EMITTERS":[{"TYPE":"RANDOM_BALL","F":300000000}])") + "]",
         "level 1: EMITTERS: the weights add up to 300000000; at most 10000"},
        {"seven colours (read past the table of colour types)", "[" + LevelWith(emitters, "[0,1,2,3,4,0,1]") + "]",
         "level 1: COLOR_SET: 7 colours; a level has at most 4 (TYPE_1 to TYPE_4)"},
        {"three million colours", "[" + LevelWith(emitters, "[" + manyColours + "]") + "]",
         "level 1: COLOR_SET: 3000000 colours; a level has at most 4 (TYPE_1 to TYPE_4)"},
        {"a speed of 0 (a game that never ends)", "[" + LevelWith(emitters + R"(,"BALL":{"MIN_BALL_SPEED":0})") + "]",
         "level 1: BALL: MIN_BALL_SPEED must be above 0, is 0"},
        {"a speed below 0", "[" + LevelWith(emitters + R"(,"BALL":{"MIN_BALL_SPEED":-2,"MAX_BALL_SPEED":-1})") + "]",
         "level 1: BALL: MIN_BALL_SPEED must be above 0, is -2"},
        {"a speed of 10^-30", "[" + LevelWith(emitters + R"(,"BALL":{"MIN_BALL_SPEED":1e-30})") + "]",
         "level 1: BALL: MIN_BALL_SPEED 1e-30 is too slow"},
        {"a speed of 10^30 (no ball ever meets the ring)",
         "[" + LevelWith(emitters + R"(,"BALL":{"MIN_BALL_SPEED":1e30,"MAX_BALL_SPEED":1e30})") + "]",
         "level 1: BALL: a top speed of 1e+30 lets a ball cross the ring between two frames, where it cannot be caught"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("bad-levels");
        const fs::path levels = dir / "levels.json";
        if (c.content) WriteBytes(levels, *c.content);
        // A data folder from an earlier run: a refused start must leave it exactly as it was.
        const fs::path data = dir / "data";
        fs::create_directories(data);
        WriteBytes(data / "prefs.json", GoodPrefsFile());

        // A file that slips through builds its emitter's table on the first frame: a limit on memory makes one
        // of gigabytes fail the run instead of taking the machine's memory.
        const Finished f = RunGame({"--headless", "--autoplay", "--frames", "600", "--levels", levels.string(),
                                    "--data-dir", data.string()},
                                   {.memoryLimitMiB = 1024});
        EXPECT_EQ(f.exitCode, 1) << f.err;
        EXPECT_NE(f.err.find(levels.string()), std::string::npos) << "the message names the file:\n" << f.err;
        EXPECT_NE(f.err.find(c.problem), std::string::npos) << "the message names the problem:\n" << f.err;
        EXPECT_EQ(Listing(data), std::vector<std::string>{"prefs.json"});
        EXPECT_EQ(ReadBytes(data / "prefs.json"), GoodPrefsFile()) << "the run was not even counted";
    }
}

// --check-levels on the same kind of files: the check itself overflowed the stack on a deep file (it writes a
// value it complains about back as text), and compared every two entries of a colour set, so 9 kB of colours
// kept it busy for minutes (and said the same warnings a million times). A deep file is refused naming the
// file; each colour of a long set is judged once for colour-blind players.
TEST(BadFiles, TheLevelCheckRefusesADeepFileByNameAndJudgesEachColourOnce) {
    const std::string deep = std::string(80'000, '[') + std::string(80'000, ']');
    std::string nineKilobytes = "0";
    for (int i = 1; i < 4'500; ++i) nineKilobytes += "," + std::to_string(i % 5);
    const struct {
        const char* name;
        std::string content;
        std::vector<std::string> lines;  // of --json; "FILE" stands for the file's path
        std::vector<std::string> plain;  // the plain output, where it differs (each pair once)
    } cases[] = {
        {"a goal type nested 80,000 levels deep", R"([{"GOAL_TYPE":)" + deep + "}]",
         {"FILE: nested deeper than 64 levels"}, {}},
        {"a goal score nested 80,000 levels deep", R"([{"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":)" + deep + "}]",
         {"FILE: nested deeper than 64 levels"}, {}},
        {"4,500 colours (9 kB)", "[" + LevelWith(R"("EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}])", "[" + nineKilobytes + "]") + "]",
         {"level 1: COLOR_SET: 4500 colours; a level has at most 4 (TYPE_1 to TYPE_4)",
          "level 1: ARCS: TYPE_3 has no arc, so its balls can never be caught",
          "level 1: ARCS: TYPE_4 has no arc, so its balls can never be caught",
          // each pair of the five colours once, in the order the list first names them
          "warning: level 1: COLOR_SET: red and green are hard to tell apart with protanopia (ΔE 5.7)",
          "warning: level 1: COLOR_SET: red and magenta are hard to tell apart with tritanopia (ΔE 8.0)",
          "warning: level 1: COLOR_SET: blue and green are hard to tell apart with tritanopia (ΔE 7.6)",
          "warning: level 1: COLOR_SET: blue and magenta are hard to tell apart with protanopia (ΔE 4.5)",
          "warning: level 1: COLOR_SET: blue and magenta are hard to tell apart with deuteranopia (ΔE 6.4)"},
         {"FILE: level 1: COLOR_SET: 4500 colours; a level has at most 4 (TYPE_1 to TYPE_4)",
          "FILE: level 1: ARCS: TYPE_3 has no arc, so its balls can never be caught",
          "FILE: level 1: ARCS: TYPE_4 has no arc, so its balls can never be caught",
          "FILE: warning: level 1: COLOR_SET: red and green are hard to tell apart with protanopia (ΔE 5.7)",
          "FILE: warning: level 1: COLOR_SET: red and magenta are hard to tell apart with tritanopia (ΔE 8.0)",
          "FILE: warning: level 1: COLOR_SET: blue and green are hard to tell apart with tritanopia (ΔE 7.6)",
          "FILE: warning: level 1: COLOR_SET: blue and magenta are hard to tell apart with protanopia (ΔE 4.5) and "
          "deuteranopia (ΔE 6.4)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("check-deep");
        const fs::path levels = dir / "levels.json";
        WriteBytes(levels, c.content);
        const auto named = [&](const std::vector<std::string>& lines) {
            std::vector<std::string> out;
            for (std::string line : lines) {
                if (line.starts_with("FILE")) line.replace(0, 4, levels.string());
                out.push_back(line);
            }
            return out;
        };
        const std::vector<std::string> expected = named(c.lines);
        const Finished plain = RunGame({"--check-levels", levels.string()});
        EXPECT_EQ(plain.exitCode, 1) << plain.err;
        EXPECT_EQ(plain.OutLines(), c.plain.empty() ? expected : named(c.plain));

        const Finished json = RunGame({"--check-levels", levels.string(), "--json"});
        EXPECT_EQ(json.exitCode, 1) << json.err;
        const nlohmann::json doc = nlohmann::json::parse(json.out, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << json.out.substr(0, 300) << json.err;
        std::vector<std::string> lines;
        for (const auto& p : doc.at("problems")) lines.push_back(p.at("line"));
        for (const auto& level : doc.at("levels"))
            for (const auto& p : level.at("problems")) lines.push_back(p.at("line"));
        EXPECT_EQ(lines, expected);
    }
}

// ---------------------------------------------------------------- a recording

// A recording is played on the headless backend until the frame after its last. A last frame of 2^64 - 1 or
// 10^12 kept the run going until it was killed, and a line nested a million levels deep overflowed the stack
// when a value of it was copied. Each is refused before the run starts, naming the file and the line.
TEST(BadFiles, ARecordingThatCouldNotEndOrNestsTooDeepIsRefused) {
    const std::string header = R"({"chromaring_replay":1,"seed":1})" "\n";
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    const struct {
        const char* name;
        std::string content;
        const char* problem;
    } cases[] = {
        {"a last frame of 2^64 - 1", header + R"({"f":18446744073709551615})" "\n",
         "line 2: frame 18446744073709551615 is beyond the last a run may have (999999999)"},
        {"a last frame of 10^12", header + R"({"f":5,"d":1,"p":[1,2]})" "\n" R"({"f":1000000000000})" "\n",
         "line 3: frame 1000000000000 is beyond the last a run may have (999999999)"},
        {"a frame number nested a million levels deep", header + R"({"f":)" + deep + "}\n",
         "line 2: nested deeper than 64 levels"},
        {"a seed nested a million levels deep", R"({"chromaring_replay":1,"seed":)" + deep + "}\n",
         "line 1: nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("bad-replay");
        const fs::path file = dir / "run.jsonl";
        WriteBytes(file, c.content);
        const Finished f = RunGame({"--replay", file.string(), "--data-dir", (dir / "data").string()},
                                   {.timeoutSeconds = 60});
        EXPECT_FALSE(f.timedOut) << "the run did not end";
        EXPECT_EQ(f.exitCode, 1) << f.err;
        EXPECT_EQ(f.ErrLines(), std::vector<std::string>{"chromaring: " + file.string() + ": " + c.problem});
        EXPECT_TRUE(Listing(dir / "data").empty()) << "nothing is played, so nothing is saved";
    }
}

// ---------------------------------------------------------------- a data folder that cannot be written

TEST(BadFiles, AnUnwritableDataFolderIsSaidOnceAndTheGamePlaysOn) {
    struct Case {
        const char* name;
        fs::path dataDir;
    };
    TempDir dir("unwritable");
    WriteBytes(dir / "a-file", "not a folder");
    fs::create_directories(dir / "read-only");
    fs::permissions(dir / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<Case> cases = {
        {"inside a file", dir / "a-file" / "data"},
        {"a file itself", dir / "a-file"},
        {"holding a folder where prefs.json goes", dir / "folder-in-the-way"},
    };
    fs::create_directories(dir / "folder-in-the-way" / "prefs.json");
    // Permissions do not stop the superuser, so this case only means something for another user.
    if (::geteuid() != 0) cases.push_back({"a folder without write permission", dir / "read-only"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Finished f = RunGame({"--headless", "--autoplay", "--frames", "4000", "--seed", "2", "--data-dir",
                                    c.dataDir.string(), "--summary", (dir / "summary.json").string()});
        ASSERT_EQ(f.exitCode, 0) << f.err;
        // Several saves were tried (the start and every level reached), and refused: one line says so.
        EXPECT_GE(ReadSummary(dir / "summary.json").value("levels_completed", 0), 2);
        const std::vector<std::string> said = LinesWith(f.ErrLines(), "progress will not be kept");
        EXPECT_EQ(said.size(), 1u) << DescribeLines(said);
    }
    fs::permissions(dir / "read-only", fs::perms::owner_all);
}

}  // namespace
}  // namespace cr::reliability
