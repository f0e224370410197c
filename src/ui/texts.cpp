/*
 * Looks up the game's captions by key in a table filled from one JSON file. The first lookup loads
 * the file through EnsureLoaded, unless Load was called before; after that, lookups read only the
 * shared table, until Reset empties it and the next one loads again. Load takes each key listed in
 * KEYS and logs a file it can't use, so a missing text shows as an empty caption instead of
 * stopping the game. DetectLang and Format stand apart from the table: one names the device's
 * language from the environment, the other fills placeholders in a pattern.
 */
#include "ui/texts.h"

#include <cstdlib>
#include <string>

#include "platform/json_depth.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace cr {

namespace {

// ForKey returns a reference, so the text for a missing key needs an object that outlives the
// call.
const std::string EMPTY_TEXT;

// ISO 639-1 codes of the languages a phone is most likely set to; others are named by their code.
struct LanguageName {
    std::string_view code;
    std::string_view name;
};
constexpr LanguageName LANGUAGE_NAMES[] = {
    {"en", "English"},   {"de", "German"},    {"fr", "French"},   {"es", "Spanish"},  {"it", "Italian"},
    {"pt", "Portuguese"}, {"nl", "Dutch"},    {"pl", "Polish"},   {"ru", "Russian"},  {"uk", "Ukrainian"},
    {"tr", "Turkish"},   {"ar", "Arabic"},    {"hi", "Hindi"},    {"ja", "Japanese"}, {"ko", "Korean"},
    {"zh", "Chinese"},   {"sv", "Swedish"},   {"da", "Danish"},   {"nb", "Norwegian"},
    {"fi", "Finnish"},   {"cs", "Czech"},     {"el", "Greek"},    {"hu", "Hungarian"}, {"ro", "Romanian"},
};

}  // namespace

// These accessors return references into the table. Load and Reset clear it, so copy a text that
// has to outlast either call.
const std::string& Texts::NextLevel() { return ForKey("next_level"); }
const std::string& Texts::GameOver() { return ForKey("game_over"); }
const std::string& Texts::PlayHint() { return ForKey("play_hint"); }
const std::string& Texts::Score() { return ForKey("score"); }
const std::string& Texts::LevelCompleted() { return ForKey("level_completed"); }
const std::string& Texts::Completed() { return ForKey("completed"); }
const std::string& Texts::PlayNextLevel() { return ForKey("play_next_level"); }
const std::string& Texts::Settings() { return ForKey("settings"); }
const std::string& Texts::Sound() { return ForKey("sound"); }
const std::string& Texts::AdsPrivacySettings() { return ForKey("ads_privacy_settings"); }
const std::string& Texts::AnalyticsConsent() { return ForKey("analytics_consent"); }
const std::string& Texts::Info() { return ForKey("info"); }
const std::string& Texts::Copyright() { return ForKey("copyright"); }
const std::string& Texts::PrivacyPolicy() { return ForKey("privacy_policy"); }
const std::string& Texts::LevelLifeHUD() { return ForKey("level_life_hud"); }
const std::string& Texts::LevelScoreHUD() { return ForKey("level_score_hud"); }
const std::string& Texts::ReachPointsGoal() { return ForKey("reach_points_goal"); }
const std::string& Texts::HealToMax() { return ForKey("heal_to_max"); }
const std::string& Texts::Shapes() { return ForKey("shapes"); }
const std::string& Texts::Paused() { return ForKey("paused"); }
const std::string& Texts::Resume() { return ForKey("resume"); }
const std::string& Texts::Restart() { return ForKey("restart"); }
const std::string& Texts::Home() { return ForKey("home"); }
const std::string& Texts::Effects() { return ForKey("effects"); }
const std::string& Texts::Music() { return ForKey("music"); }
const std::string& Texts::LevelNumber() { return ForKey("level_number"); }
const std::string& Texts::BestScore() { return ForKey("best_score"); }
const std::string& Texts::NewBest() { return ForKey("new_best"); }
const std::string& Texts::PointsShort() { return ForKey("points_short"); }
const std::string& Texts::RingHealthReached() { return ForKey("ring_health_reached"); }
const std::string& Texts::NextGoal() { return ForKey("next_goal"); }
const std::string& Texts::Sensitivity() { return ForKey("sensitivity"); }
const std::string& Texts::GameSpeed() { return ForKey("game_speed"); }
const std::string& Texts::ReduceMotion() { return ForKey("reduce_motion"); }
const std::string& Texts::ReduceMotionNote() { return ForKey("reduce_motion_note"); }
const std::string& Texts::PlaySettings() { return ForKey("play_settings"); }
const std::string& Texts::DemoLine() { return ForKey("demo_line"); }
const std::string& Texts::DemoSkip() { return ForKey("demo_skip"); }
const std::string& Texts::HowToPlay() { return ForKey("how_to_play"); }
const std::string& Texts::HowTurn() { return ForKey("how_turn"); }
const std::string& Texts::HowMatch() { return ForKey("how_match"); }
const std::string& Texts::HowHeal() { return ForKey("how_heal"); }
const std::string& Texts::Version() { return ForKey("version"); }
const std::string& Texts::Licenses() { return ForKey("licenses"); }
const std::string& Texts::LicensesCaption() { return ForKey("licenses_caption"); }
const std::string& Texts::LicensesNote() { return ForKey("licenses_note"); }
const std::string& Texts::LicenseSdl2() { return ForKey("license_sdl2"); }
const std::string& Texts::LicenseSdl2Ttf() { return ForKey("license_sdl2_ttf"); }
const std::string& Texts::LicenseOpenSsl() { return ForKey("license_openssl"); }
const std::string& Texts::LicenseLibwebp() { return ForKey("license_libwebp"); }
const std::string& Texts::LicenseNlohmannJson() { return ForKey("license_nlohmann_json"); }
const std::string& Texts::LicenseStb() { return ForKey("license_stb"); }
const std::string& Texts::LicenseDejaVu() { return ForKey("license_dejavu"); }
const std::string& Texts::LicenseCryptoJs() { return ForKey("license_crypto_js"); }
const std::string& Texts::LicenseEmscripten() { return ForKey("license_emscripten"); }
const std::string& Texts::ConsentTitle() { return ForKey("consent_title"); }
const std::string& Texts::ConsentQuestion() { return ForKey("consent_question"); }
const std::string& Texts::ConsentPersonalised() { return ForKey("consent_personalised"); }
const std::string& Texts::ConsentNotPersonalised() { return ForKey("consent_not_personalised"); }
const std::string& Texts::ConsentNote() { return ForKey("consent_note"); }
const std::string& Texts::ConsentNoteAnswered() { return ForKey("consent_note_answered"); }

// Nullopt means the property name is unknown. A known property whose key is missing from the file
// gives an empty string instead, so callers can tell the two apart.
std::optional<std::string> Texts::ForProperty(std::string_view property) {
    for (const Entry& e : KEYS)
        if (e.property == property) return ForKey(e.key);
    return std::nullopt;
}

const std::string& Texts::ForKey(std::string_view key) {
    EnsureLoaded();
    const auto it = texts.find(key);
    return it == texts.end() ? EMPTY_TEXT : it->second;
}

void Texts::Load(const Resources& resources) {
    lang = LANGS::EN;
    texts.clear();
    // Set before reading, so a missing or broken file is tried and logged once, not at every
    // lookup; the texts then stay empty until Load or Reset is called.
    loaded_ = true;
    ReadTexts(resources, FILE_NAME);
}

void Texts::Reset() {
    texts.clear();
    lang = LANGS::EN;
    loaded_ = false;
}

void Texts::EnsureLoaded() {
    if (loaded_) return;
    Load(Resources());
}

void Texts::ReadTexts(const Resources& resources, std::string_view filename) {
    const std::optional<std::string> content = resources.LoadText(filename);
    if (!content) {
        log::Line("texts: cannot read " + resources.PathOf(filename).string());
        return;
    }
    // The nesting is checked on the raw text, before a JSON tree is built from it; an empty answer
    // means no problem was found.
    if (const std::string deep = JsonNestingProblem(*content, resources.PathOf(filename).string()); !deep.empty()) {
        log::Line("texts: " + deep);
        return;
    }
    // With exceptions switched off, malformed input gives a discarded value. That is not an object
    // either, so a syntax error and a top-level array both end in the message below.
    const nlohmann::json root = nlohmann::json::parse(*content, nullptr, false);
    if (!root.is_object()) {
        log::Line("texts: " + resources.PathOf(filename).string() + " is not a JSON object");
        return;
    }
    for (const Entry& e : KEYS) ReadTextForKey(e.key, root);
}

void Texts::ReadTextForKey(std::string_view key, const nlohmann::json& node) {
    if (!node.is_object()) return;
    const auto it = node.find(key);
    if (it == node.end()) return;
    // A value that isn't a string is kept as its JSON text: 5 becomes "5" and true becomes "true".
    // Strings avoid dump, which would add quotes and escapes.
    texts.insert_or_assign(std::string(key), it->is_string() ? it->get<std::string>() : it->dump());
}

std::string Texts::DetectLang() {
    // The first of these that is set decides, as for the C library's own message language.
    std::string_view locale;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // A variable set to nothing counts as unset: with LC_ALL empty, LC_MESSAGES missing and
        // LANG=de_DE.UTF-8, LANG decides.
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // "C" and "POSIX" are the untranslated default, which is English.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "English";
    // Cuts off territory, encoding and modifier: "de_DE.UTF-8" gives "de", which the table turns
    // into "German". Without a separator find_first_of gives npos and the whole string is the
    // code.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    for (const LanguageName& l : LANGUAGE_NAMES)
        if (l.code == code) return std::string(l.name);
    // A language outside the table comes back as its bare code, "is" for "is_IS.UTF-8".
    return std::string(code);
}

std::string Texts::Format(std::string_view pattern, int number) { return Format(pattern, std::to_string(number)); }

// Replaces every "{0}" in one pass. For "Level {0}!" and "12", the placeholder is found at 6,
// "Level " and "12" are appended, from moves to 9, and the tail "!" completes "Level 12!".
std::string Texts::Format(std::string_view pattern, std::string_view value) {
    constexpr std::string_view PLACEHOLDER = "{0}";
    std::string out;
    out.reserve(pattern.size() + value.size());
    std::size_t from = 0;
    for (std::size_t at = pattern.find(PLACEHOLDER); at != std::string_view::npos;
         at = pattern.find(PLACEHOLDER, from)) {
        out.append(pattern.substr(from, at - from));
        out.append(value);
        // The search goes on in the pattern, not in the output, so a value that itself contains
        // "{0}" is not expanded again and the loop ends.
        from = at + PLACEHOLDER.size();
    }
    // A pattern without a placeholder arrives here with from still 0 and is copied whole. When the
    // placeholder comes last, from equals the size, and substr gives an empty tail.
    out.append(pattern.substr(from));
    return out;
}

}  // namespace cr
