/*
 * Checks the table of interface texts: how a JSON file fills it, how keys and properties read from
 * it, how a number is put into a pattern and how captions in a scene take their text from it. The
 * table is static and shared by the whole process, so the fixture resets it around its tests. A
 * test writes JSON to a temporary file that stands in for the resource "texts_en", loads it and
 * reads it back through Texts. CaptionTest adds a scene to that fixture; a caption takes its text
 * in the first frame in which it is active, so the table has to be loaded before that frame.
 */
#include "ui/texts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ui/simple_resource_text_setter.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

// Each test gets its own text file under a fresh folder and starts with a forgotten table.
class TextsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side from sharing a folder. What an
        // earlier run with the same id left behind is removed before the folder is made anew.
        dir_ = fs::temp_directory_path() /
               ("chromaring-texts-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "texts.json";
        // Only the path is registered; the file does not exist yet. A test that loads without
        // writing first therefore meets a missing file.
        resources_.Override("texts_en", file_);
        Texts::Reset();
    }
    void TearDown() override {
        // The static table would otherwise outlive the fixture and be seen by whatever test runs
        // next in this process.
        Texts::Reset();
        fs::remove_all(dir_);
    }

    void Write(const std::string& content) {
        // Truncating lets a test write several times with nothing left of the earlier content. The
        // stream closes at the end of the function, so the text is on disk before a load reads it.
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out << content;
    }
    void LoadText(const std::string& content) {
        Write(content);
        Texts::Load(resources_);
    }

    fs::path dir_;
    fs::path file_;
    // The base folder does not exist, so "texts_en" can only come from the override. Tests that
    // want the shipped file use a default Resources() instead.
    Resources resources_{fs::path("/nonexistent-asset-dir")};
};

TEST_F(TextsTest, AFileWithTwoKeysFillsExactlyThoseTwo) {
    LoadText(R"({"score": "Points", "next_level": "Onwards", "volume": "ignored"})");

    // "volume" is not among the known keys, so three members in the file make two entries in the
    // table.
    EXPECT_EQ(Texts::texts.size(), 2u);
    EXPECT_EQ(Texts::texts.at("score"), "Points");
    EXPECT_EQ(Texts::texts.at("next_level"), "Onwards");
    EXPECT_EQ(Texts::Score(), "Points");
    EXPECT_EQ(Texts::NextLevel(), "Onwards");
    // The others have no entry and read as empty texts.
    for (const Texts::Entry& e : Texts::KEYS) {
        if (e.key == "score" || e.key == "next_level") continue;
        SCOPED_TRACE(std::string(e.key));
        EXPECT_EQ(Texts::texts.count(std::string(e.key)), 0u);
        EXPECT_EQ(Texts::ForKey(e.key), "");
        // An optional with an empty text means a known property without an entry; an empty
        // optional is kept for names that are no property at all.
        ASSERT_TRUE(Texts::ForProperty(e.property).has_value());
        EXPECT_EQ(*Texts::ForProperty(e.property), "");
    }
}

TEST_F(TextsTest, EveryPropertyReturnsTheTextOfItsOwnKey) {
    // Each key gets a distinct text, so a property wired to the wrong key shows.
    nlohmann::json file = nlohmann::json::object();
    // Builds the file from KEYS itself, so a new key is covered here without a change.
    for (const Texts::Entry& e : Texts::KEYS) file[std::string(e.key)] = "text of " + std::string(e.key);
    LoadText(file.dump());

    // The pairs are written out by hand rather than taken from KEYS, so that a wrong pairing
    // inside KEYS shows up as a difference.
    const struct {
        const std::string& (*property)();
        std::string_view key;
    } cases[] = {
        {&Texts::NextLevel, "next_level"},
        {&Texts::GameOver, "game_over"},
        {&Texts::PlayHint, "play_hint"},
        {&Texts::Score, "score"},
        {&Texts::LevelCompleted, "level_completed"},
        {&Texts::Completed, "completed"},
        {&Texts::PlayNextLevel, "play_next_level"},
        {&Texts::Settings, "settings"},
        {&Texts::Sound, "sound"},
        {&Texts::AdsPrivacySettings, "ads_privacy_settings"},
        {&Texts::AnalyticsConsent, "analytics_consent"},
        {&Texts::Info, "info"},
        {&Texts::Copyright, "copyright"},
        {&Texts::PrivacyPolicy, "privacy_policy"},
        {&Texts::LevelLifeHUD, "level_life_hud"},
        {&Texts::LevelScoreHUD, "level_score_hud"},
        {&Texts::ReachPointsGoal, "reach_points_goal"},
        {&Texts::HealToMax, "heal_to_max"},
        {&Texts::Shapes, "shapes"},
        {&Texts::Paused, "paused"},
        {&Texts::Resume, "resume"},
        {&Texts::Restart, "restart"},
        {&Texts::Home, "home"},
        {&Texts::Effects, "effects"},
        {&Texts::Music, "music"},
        {&Texts::LevelNumber, "level_number"},
        {&Texts::BestScore, "best_score"},
        {&Texts::NewBest, "new_best"},
        {&Texts::PointsShort, "points_short"},
        {&Texts::RingHealthReached, "ring_health_reached"},
        {&Texts::NextGoal, "next_goal"},
        {&Texts::Sensitivity, "sensitivity"},
        {&Texts::GameSpeed, "game_speed"},
        {&Texts::ReduceMotion, "reduce_motion"},
        {&Texts::ReduceMotionNote, "reduce_motion_note"},
        {&Texts::PlaySettings, "play_settings"},
        {&Texts::DemoLine, "demo_line"},
        {&Texts::DemoSkip, "demo_skip"},
        {&Texts::HowToPlay, "how_to_play"},
        {&Texts::HowTurn, "how_turn"},
        {&Texts::HowMatch, "how_match"},
        {&Texts::HowHeal, "how_heal"},
        {&Texts::Version, "version"},
        {&Texts::Licenses, "licenses"},
        {&Texts::LicensesCaption, "licenses_caption"},
        {&Texts::LicensesNote, "licenses_note"},
        {&Texts::LicenseSdl2, "license_sdl2"},
        {&Texts::LicenseSdl2Ttf, "license_sdl2_ttf"},
        {&Texts::LicenseOpenSsl, "license_openssl"},
        {&Texts::LicenseLibwebp, "license_libwebp"},
        {&Texts::LicenseNlohmannJson, "license_nlohmann_json"},
        {&Texts::LicenseStb, "license_stb"},
        {&Texts::LicenseDejaVu, "license_dejavu"},
        {&Texts::LicenseCryptoJs, "license_crypto_js"},
        {&Texts::LicenseEmscripten, "license_emscripten"},
        {&Texts::ConsentTitle, "consent_title"},
        {&Texts::ConsentQuestion, "consent_question"},
        {&Texts::ConsentPersonalised, "consent_personalised"},
        {&Texts::ConsentNotPersonalised, "consent_not_personalised"},
        {&Texts::ConsentNote, "consent_note"},
        {&Texts::ConsentNoteAnswered, "consent_note_answered"},
    };
    // A key added to KEYS without a row above stops the build instead of going untested.
    static_assert(std::size(cases) == Texts::KEYS.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        EXPECT_EQ(c.property(), "text of " + std::string(c.key));
    }
    // The lookup by name agrees with the properties.
    for (const Texts::Entry& e : Texts::KEYS) {
        SCOPED_TRACE(std::string(e.property));
        // An optional without a value equals no string, so a property the lookup does not know
        // fails here as well.
        EXPECT_EQ(Texts::ForProperty(e.property), "text of " + std::string(e.key));
    }
}

TEST_F(TextsTest, PropertyNamesMatchExactly) {
    LoadText(R"({"sound": "Sound"})");
    EXPECT_EQ(Texts::ForProperty("Sound"), "Sound");
    // These are near misses: the key "sound" instead of the property, another case, a trailing
    // space, and "LevelLifeHud" for "LevelLifeHUD". "Volume" belongs to no property.
    for (const char* name : {"sound", "SOUND", "Sound ", "", "Volume", "LevelLifeHud"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Texts::ForProperty(name).has_value());
    }
}

TEST_F(TextsTest, AnUnreadableFileLeavesAnEmptyTableAndOneLogLine) {
    // The cases fail at different points: no file, text that does not parse, valid JSON whose root
    // is no object, and an object that is well formed but refused for its depth.
    const struct {
        const char* name;
        std::optional<std::string> content;  // nothing: no file at all
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", ""},
        {"not JSON", "score = Points"},
        {"cut short", R"({"score": "Points")"},
        {"an array", R"(["score", "Points"])"},
        {"a string", R"("score")"},
        // Turning a value this deep back into text would overflow the stack.
        {"nested far too deep", R"({"score": )" + std::string(80000, '[') + std::string(80000, ']') + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good table first, so the test shows the bad file replaces it with nothing.
        LoadText(R"({"score": "Points"})");
        // Without this check an empty table at the end could simply mean that nothing was ever
        // loaded.
        ASSERT_EQ(Texts::Score(), "Points");
        // The good file has to go first, or the "missing" case would load it again. "empty"
        // differs from "missing" in that a file of zero bytes is written.
        fs::remove(file_);
        if (c.content) Write(*c.content);

        // Started after the good load, so that only the failing load is counted.
        log::Capture capture;
        Texts::Load(resources_);
        EXPECT_TRUE(Texts::texts.empty());
        EXPECT_EQ(Texts::Score(), "");
        EXPECT_EQ(capture.lines.size(), 1u);
        // Together with the count above, this makes the single line the one with the "texts: "
        // prefix.
        EXPECT_EQ(capture.Count("texts: "), 1);
    }
}

TEST_F(TextsTest, ValuesThatAreNoStringsAreKeptAsTheirJsonText) {
    // Numbers and booleans are turned into their JSON spelling, so 12 reads as "12". For null the
    // test asks only that an entry exists.
    LoadText(R"({"score": 12, "info": true, "sound": null, "settings": ""})");
    EXPECT_EQ(Texts::Score(), "12");
    EXPECT_EQ(Texts::Info(), "true");
    // Present members are stored even when they say nothing.
    EXPECT_EQ(Texts::texts.count("sound"), 1u);
    // Score() and its siblings give an empty text for a missing entry as well, so the table itself
    // is asked whether the empty string was stored.
    EXPECT_EQ(Texts::texts.count("settings"), 1u);
    EXPECT_EQ(Texts::Settings(), "");
}

TEST_F(TextsTest, ReadTextForKeyStoresOnlyMembersThatExist) {
    LoadText(R"({"score": "Points"})");
    // nlohmann reads a braced list of pairs whose first halves are strings as an object, so this
    // is an object with two members and not an array of arrays.
    const nlohmann::json node = {{"score", "Goals"}, {"info", "About"}};
    Texts::ReadTextForKey("score", node);   // replaces
    Texts::ReadTextForKey("sound", node);   // not there: nothing happens
    EXPECT_EQ(Texts::Score(), "Goals");
    EXPECT_EQ(Texts::texts.count("sound"), 0u);
    EXPECT_EQ(Texts::texts.count("info"), 0u);  // only the asked key is read
}

TEST_F(TextsTest, LoadingAgainStartsAfresh) {
    LoadText(R"({"score": "Points", "info": "About"})");
    LoadText(R"({"score": "Goals"})");
    EXPECT_EQ(Texts::Score(), "Goals");
    EXPECT_EQ(Texts::Info(), "");
    // "info" from the first file must be gone from the table; reading as an empty text would not
    // prove that.
    EXPECT_EQ(Texts::texts.size(), 1u);
}

TEST_F(TextsTest, FirstUseWithoutALoadReadsTheShippedFileOnce) {
    // The shipped file, read here by hand.
    const std::optional<std::string> shipped = Resources().LoadText("texts_en");
    // A fatal check, as the optional is dereferenced in the next step.
    ASSERT_TRUE(shipped.has_value());
    const nlohmann::json expected = nlohmann::json::parse(*shipped);

    // Nothing has been loaded since SetUp() reset the table, so this read triggers the load. The
    // text it gives is the shipped one, although the fixture's own override points at a file that
    // was never written.
    EXPECT_EQ(Texts::Settings(), expected.at("settings").get<std::string>());
    EXPECT_EQ(Texts::texts.size(), Texts::KEYS.size());
    // Loaded once: a later change of the table is not undone by another use.
    Texts::texts["settings"] = "changed";
    // If each read loaded the file again, the shipped text would be back in place of "changed".
    EXPECT_EQ(Texts::Settings(), "changed");
}

TEST_F(TextsTest, TheShippedFileHoldsEveryKeyWithPatternsWhereNeeded) {
    Texts::Load(Resources());
    for (const Texts::Entry& e : Texts::KEYS) {
        SCOPED_TRACE(std::string(e.key));
        ASSERT_EQ(Texts::texts.count(std::string(e.key)), 1u);
        EXPECT_FALSE(Texts::ForKey(e.key).empty());
        // The comparison below works both ways: a pattern without {0} fails, and so does a {0} in
        // a text that is not listed here, which would reach the player unreplaced.
        const bool pattern = e.key == "level_completed" || e.key == "reach_points_goal" ||
                             e.key == "level_number" || e.key == "points_short" ||
                             e.key == "ring_health_reached" || e.key == "next_goal" || e.key == "version";
        EXPECT_EQ(Texts::ForKey(e.key).find("{0}") != std::string::npos, pattern);
    }
}

TEST_F(TextsTest, LanguageIsEnglishWhateverTheDeviceSays) {
    const char* old = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // DetectLang() does follow the environment. The checks below show that Texts::lang stays EN
    // all the same, for a file of the test's own and for the shipped one.
    EXPECT_EQ(Texts::DetectLang(), "German");
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Texts::DetectLang(), "English");

    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    LoadText(R"({"score": "Points"})");
    EXPECT_EQ(Texts::lang, LANGS::EN);
    Texts::Reset();
    Texts::Load(Resources());
    EXPECT_EQ(Texts::lang, LANGS::EN);

    // The environment belongs to the whole process, so it is put back. A variable that was not set
    // before is removed rather than set to an empty value.
    if (saved) ::setenv("LC_ALL", saved->c_str(), 1);
    else ::unsetenv("LC_ALL");
}

TEST(TextsFormatTest, OnlyThePlaceholderIsReplaced) {
    const struct {
        const char* pattern;
        int number;
        const char* expected;
    } cases[] = {
        {"Reach {0} points!", 300, "Reach 300 points!"},
        {"Level {0} completed!", 12, "Level 12 completed!"},
        {"{0}", -5, "-5"},
        {"{0} and {0}", 7, "7 and 7"},
        {"No number here", 3, "No number here"},
        {"", 3, ""},
        {"{1} {0} {0", 4, "{1} 4 {0"},
        {"{{0}} { } }{", 9, "{9} { } }{"},
        {"{ 0}{00}", 1, "{ 0}{00}"},
    };
    // Only the exact three characters {0} count. In "{{0}}" the inner part is replaced and the
    // outer braces stay, giving "{9}"; "{0" without its end and "{ 0}" with a space are left
    // alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Texts::Format(c.pattern, c.number), c.expected);
    }
    // The same replacement with a text in place of the number.
    EXPECT_EQ(Texts::Format("Reach {0} points! {1}", std::string_view("∞")), "Reach ∞ points! {1}");
}

// ---------------------------------------------------------------- captions

class CaptionTest : public TextsTest {
protected:
    // Both pointers refer to components owned by scene_ and are valid only as long as it is.
    struct Caption {
        Text* text;
        SimpleResourceTextSetter* setter;
    };
    // The property is given by its name, such as "Sound", not by its key. An inactive caption is
    // switched off as the last step, before any frame has run, so its setter has not yet done its
    // work.
    Caption AddCaption(const std::string& sceneText, const std::string& property, bool colon,
                       bool active = true) {
        GameObject& o = scene_.CreateObject("caption " + property);
        Text& t = o.AddComponent<Text>();
        t.text = sceneText;
        auto& s = o.AddComponent<SimpleResourceTextSetter>();
        s.textToSet = property;
        s.colonAtTheEnd = colon;
        o.SetActive(active);
        return {&t, &s};
    }
    void Frame() { scene_.Frame(InputState{}); }

    Scene scene_;
};

TEST_F(CaptionTest, FillsItsCaptionOnTheFirstFrame) {
    LoadText(R"({"sound": "Sound", "settings": "Settings", "copyright": "(c) us"})");
    const struct {
        const char* property;
        bool colon;
        const char* expected;
    } cases[] = {
        {"Sound", true, "Sound:"},
        {"Settings", false, "Settings"},
        {"Copyright", true, "(c) us:"},
        {"Info", false, ""},  // the file lacks "info": its text is empty
        {"Info", true, ":"},
    };
    std::vector<Caption> captions;
    // The captions are added in the order of the cases, which the index in the loop below relies
    // on.
    for (const auto& c : cases) captions.push_back(AddCaption("scene text", c.property, c.colon));
    scene_.AwakePending();
    for (const Caption& c : captions) EXPECT_EQ(c.text->text, "scene text");  // not before the first frame

    // "Info" has no entry in the table, yet it is a known property: its caption becomes empty, or
    // a lone colon, and nothing is logged. Only an unknown name is worth a line, as the next test
    // shows.
    log::Capture capture;
    Frame();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].property);
        EXPECT_EQ(captions[i].text->text, cases[i].expected);
    }
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(CaptionTest, AnUnknownPropertyIsLoggedAndKeepsTheSceneText) {
    LoadText(R"({"sound": "Sound"})");
    // This caption asks for a colon, but its scene text stays without one: an unknown property
    // leaves the caption wholly untouched.
    const Caption volume = AddCaption("Volume level", "Volume", true);
    const Caption lower = AddCaption("sound text", "sound", false);  // names are case-sensitive

    log::Capture capture;
    Frame();
    EXPECT_EQ(volume.text->text, "Volume level");
    EXPECT_EQ(lower.text->text, "sound text");
    EXPECT_EQ(capture.Count("no property for: Volume"), 1);
    EXPECT_EQ(capture.Count("no property for: sound"), 1);
    EXPECT_EQ(capture.lines.size(), 2u);
}

TEST_F(CaptionTest, IsSetOnceWhenFirstShown) {
    LoadText(R"({"sound": "Sound"})");
    const Caption hidden = AddCaption("scene text", "Sound", false, /*active=*/false);
    const Caption shown = AddCaption("scene text", "Sound", false);
    Frame();
    EXPECT_EQ(shown.text->text, "Sound");
    EXPECT_EQ(hidden.text->text, "scene text");  // not shown yet

    // At this point the shown caption is already set and the hidden one is not, so the new table
    // must reach only the hidden one.
    LoadText(R"({"sound": "Audio"})");
    hidden.setter->Object().SetActive(true);
    // The second frame gives both setters another chance to write, which they must not use.
    Frame();
    Frame();
    EXPECT_EQ(hidden.text->text, "Audio");  // filled when shown, from the table of that moment
    EXPECT_EQ(shown.text->text, "Sound");   // later changes of the table do not reach a set caption
}

}  // namespace
}  // namespace cr
