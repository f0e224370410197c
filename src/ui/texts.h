#pragma once
// Every word the player reads, from the one English text file (the resource "texts_en", a JSON object
// of key -> text). The table is filled once per run and handed out through one property per key.
//
// Loading: the engine has no global resources, so the scene calls Load with its own Resources while it
// is built (that is how --texts reaches the table). A use before any Load reads "texts_en" from the
// default asset folder instead. Either way the table then stays as it is for the rest of the run; only
// another Load (or Reset, for tests) replaces it.
//
// Failures never stop the game: a file that is missing, empty or not a JSON object leaves the table
// empty with one log line; a key the file lacks has no entry and its property returns an empty text.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cr {

class Resources;

enum class LANGS { EN = 0 };

class Texts {
public:
    // The language in effect. English is the only one there is, whatever the device says.
    static inline LANGS lang = LANGS::EN;
    // key -> text, as read from the file; keys the file lacks are absent.
    static inline std::map<std::string, std::string, std::less<>> texts;

    // A text key of the file and the name of the property that returns it.
    struct Entry {
        std::string_view key;
        std::string_view property;
    };
    // In the order they are read.
    static constexpr std::array<Entry, 61> KEYS{{
        {"next_level", "NextLevel"},
        {"game_over", "GameOver"},
        {"play_hint", "PlayHint"},
        {"score", "Score"},
        {"level_completed", "LevelCompleted"},
        {"completed", "Completed"},
        {"play_next_level", "PlayNextLevel"},
        {"settings", "Settings"},
        {"sound", "Sound"},
        {"ads_privacy_settings", "AdsPrivacySettings"},
        {"analytics_consent", "AnalyticsConsent"},
        {"info", "Info"},
        {"copyright", "Copyright"},
        {"privacy_policy", "PrivacyPolicy"},
        {"level_life_hud", "LevelLifeHUD"},
        {"level_score_hud", "LevelScoreHUD"},
        {"reach_points_goal", "ReachPointsGoal"},
        {"heal_to_max", "HealToMax"},
        {"shapes", "Shapes"},
        {"paused", "Paused"},
        {"resume", "Resume"},
        {"restart", "Restart"},
        {"home", "Home"},
        {"effects", "Effects"},
        {"music", "Music"},
        {"level_number", "LevelNumber"},
        {"best_score", "BestScore"},
        {"new_best", "NewBest"},
        {"points_short", "PointsShort"},
        {"ring_health_reached", "RingHealthReached"},
        {"next_goal", "NextGoal"},
        {"sensitivity", "Sensitivity"},
        {"game_speed", "GameSpeed"},
        {"reduce_motion", "ReduceMotion"},
        {"reduce_motion_note", "ReduceMotionNote"},
        {"play_settings", "PlaySettings"},
        {"demo_line", "DemoLine"},
        {"demo_skip", "DemoSkip"},
        // the info screen, its licences page and the consent form
        {"how_to_play", "HowToPlay"},
        {"how_turn", "HowTurn"},
        {"how_match", "HowMatch"},
        {"how_heal", "HowHeal"},
        {"version", "Version"},
        {"licenses", "Licenses"},
        {"licenses_caption", "LicensesCaption"},
        {"licenses_note", "LicensesNote"},
        {"license_sdl2", "LicenseSdl2"},
        {"license_sdl2_ttf", "LicenseSdl2Ttf"},
        {"license_openssl", "LicenseOpenSsl"},
        {"license_libwebp", "LicenseLibwebp"},
        {"license_nlohmann_json", "LicenseNlohmannJson"},
        {"license_stb", "LicenseStb"},
        {"license_dejavu", "LicenseDejaVu"},
        {"license_crypto_js", "LicenseCryptoJs"},
        {"license_emscripten", "LicenseEmscripten"},
        {"consent_title", "ConsentTitle"},
        {"consent_question", "ConsentQuestion"},
        {"consent_personalised", "ConsentPersonalised"},
        {"consent_not_personalised", "ConsentNotPersonalised"},
        {"consent_note", "ConsentNote"},
        {"consent_note_answered", "ConsentNoteAnswered"},
    }};
    static constexpr std::string_view FILE_NAME = "texts_en";

    // ---- the properties; each loads the table first if nothing has yet
    static const std::string& NextLevel();
    static const std::string& GameOver();
    static const std::string& PlayHint();
    static const std::string& Score();
    // Pattern: "{0}" = the level number.
    static const std::string& LevelCompleted();
    static const std::string& Completed();
    static const std::string& PlayNextLevel();
    static const std::string& Settings();
    static const std::string& Sound();
    static const std::string& AdsPrivacySettings();
    static const std::string& AnalyticsConsent();
    static const std::string& Info();
    static const std::string& Copyright();
    static const std::string& PrivacyPolicy();
    static const std::string& LevelLifeHUD();
    static const std::string& LevelScoreHUD();
    // Pattern: "{0}" = the goal score.
    static const std::string& ReachPointsGoal();
    static const std::string& HealToMax();
    // Caption of the switch that draws a shape for each colour on balls and arcs.
    static const std::string& Shapes();
    // The pause screen: its caption and its three ways on.
    static const std::string& Paused();
    static const std::string& Resume();
    static const std::string& Restart();
    static const std::string& Home();
    // Captions of the two volume rows of the settings screen.
    static const std::string& Effects();
    static const std::string& Music();
// The result screens: the level's number (pattern, "{0}" = the level number), the best score's
    // caption, the line that celebrates a new best, how far a lost game was from its goal (patterns: the
    // points missing, the ring's health in per cent) and the next level's goal (pattern, "{0}" = its goal
    // message).
    static const std::string& LevelNumber();
    static const std::string& BestScore();
    static const std::string& NewBest();
    static const std::string& PointsShort();
    static const std::string& RingHealthReached();
    static const std::string& NextGoal();
    static const std::string& Sensitivity();
    static const std::string& GameSpeed();
    static const std::string& ReduceMotion();
    static const std::string& ReduceMotionNote();
    static const std::string& PlaySettings();
    // The first-level demonstration: its one line, and the note that a tap skips it.
    static const std::string& DemoLine();
    static const std::string& DemoSkip();
    // The info screen: how to play in three lines, the version (pattern: "{0}" = the game's version), the
    // licences button; the licences page: its caption, its note and one line per licence (the name,
    // then after a line break the licence and what it is for).
    static const std::string& HowToPlay();
    static const std::string& HowTurn();
    static const std::string& HowMatch();
    static const std::string& HowHeal();
    static const std::string& Version();
    static const std::string& Licenses();
    static const std::string& LicensesCaption();
    static const std::string& LicensesNote();
    static const std::string& LicenseSdl2();
    static const std::string& LicenseSdl2Ttf();
    static const std::string& LicenseOpenSsl();
    static const std::string& LicenseLibwebp();
    static const std::string& LicenseNlohmannJson();
    static const std::string& LicenseStb();
    static const std::string& LicenseDejaVu();
    static const std::string& LicenseCryptoJs();
    static const std::string& LicenseEmscripten();
    // The consent form: its caption, its question, the two answers and the note under them (before any
    // answer, and once one is in force).
    static const std::string& ConsentTitle();
    static const std::string& ConsentQuestion();
    static const std::string& ConsentPersonalised();
    static const std::string& ConsentNotPersonalised();
    static const std::string& ConsentNote();
    static const std::string& ConsentNoteAnswered();

    // The text of the property with exactly this name (case-sensitive); nothing when no property has it.
    static std::optional<std::string> ForProperty(std::string_view property);
    // The text stored for a key; empty when the file lacked it.
    static const std::string& ForKey(std::string_view key);

    // Starts the table afresh from "texts_en" of these resources.
    static void Load(const Resources& resources);
    // Forgets the table, so the next use loads from the default asset folder again (tests).
    static void Reset();

    // Reads every key of the named resource into the table, in the order of KEYS.
    static void ReadTexts(const Resources& resources, std::string_view filename);
    // Stores the member `key` of `node` when it exists (a string as it is, any other value as its JSON
    // text); a missing member changes nothing.
    static void ReadTextForKey(std::string_view key, const nlohmann::json& node);

    // The device's language as an English name ("English", "German", ...), from the process locale.
    // Nothing in the game switches on it: `lang` stays EN.
    static std::string DetectLang();

    // Puts `number` in decimal wherever the pattern says "{0}". Every other brace stays as written, so
    // a stray "{" or "{1}" in a text shows as it is instead of failing.
    static std::string Format(std::string_view pattern, int number);
    // The same with a text in place of the number.
    static std::string Format(std::string_view pattern, std::string_view value);

private:
    static void EnsureLoaded();
    static inline bool loaded_ = false;
};

}  // namespace cr
