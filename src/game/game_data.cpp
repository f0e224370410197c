/*
 * Loads the player's settings and level index when the component awakes, and writes each change
 * back to the preference store as it is made. Plain settings are separate integer keys, while the
 * level index goes through SecurePrefs as a small JSON record. Other code reads the fields through
 * the static gd; speed and sensitivity are also pushed to the clock and the touch control.
 */
#include "game/game_data.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/json_scalars.h"
#include "game/level_manager.h"
#include "game/secure_prefs.h"
#include "platform/store/prefs_store.h"
#include "platform/scene.h"
#include "ring/touch_control.h"

namespace cr {
namespace {

// Clamping first keeps the offset from the minimum non-negative, so adding half a step before the
// integer division rounds to the nearest step. With a step of 10, for instance, an offset of 14
// gives 1 step and 15 gives 2.
int NearestSensitivity(int percent) {
    const int clamped = std::clamp(percent, GameData::SENSITIVITY_MIN, GameData::SENSITIVITY_MAX);
    const int steps = (clamped - GameData::SENSITIVITY_MIN + GameData::SENSITIVITY_STEP / 2) / GameData::SENSITIVITY_STEP;
    return GameData::SENSITIVITY_MIN + steps * GameData::SENSITIVITY_STEP;
}

// The comparison is strict, so on a tie the default wins, and after it the speed listed earlier.
int NearestGameSpeed(int percent) {
    int best = GameData::DEFAULT_GAME_SPEED;
    for (int s : GameData::GAME_SPEEDS)
        if (std::abs(s - percent) < std::abs(best - percent)) best = s;
    return best;
}

// An empty text counts as blank too. The range from tab to carriage return also covers line feed,
// vertical tab and form feed.
bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace

void GameData::Awake() {
    gd = this;
    LoadGameData();
}

void GameData::OnDestroy() {
    // If another GameData has taken over gd since, its pointer must survive the end of this one.
    if (gd == this) gd = nullptr;
}

void GameData::LoadGameData() {
    // Must come before the increment, which computes the next run's number from the gameRun read
    // here.
    LoadGeneralData();
    IncrementCurrentGameRun();
    LoadSecureData();
}

void GameData::LoadGeneralData() {
    PrefsStore& prefs = *GetScene().GetServices().prefs;
    isSoundOn = prefs.GetInt(std::string(SOUND_STATE), 1) != 0;
    isShapesOn = prefs.GetInt(std::string(SHAPES_STATE), 0) != 0;
    // A step out of range (an edited file) is brought to the nearest one, so it never stops the start.
    effectsVolume = std::clamp(prefs.GetInt(std::string(EFFECTS_VOLUME), VOLUME_STEPS), 0, VOLUME_STEPS);
    musicVolume = std::clamp(prefs.GetInt(std::string(MUSIC_VOLUME), VOLUME_STEPS), 0, VOLUME_STEPS);
    dragSensitivity = NearestSensitivity(prefs.GetInt(std::string(DRAG_SENSITIVITY), DEFAULT_SENSITIVITY));
    // Until the player has chosen, the scene's reduced-motion preference decides; a stored choice
    // overrides it from then on.
    isReduceMotionOn = prefs.GetInt(std::string(REDUCE_MOTION), GetScene().Settings().prefersReducedMotion ? 1 : 0) != 0;
    gameSpeed = NearestGameSpeed(prefs.GetInt(std::string(GAME_SPEED), DEFAULT_GAME_SPEED));
    gameRun = prefs.GetInt(std::string(GAME_RUN), 1);
    ApplyPlaySettings();
}

// The clock takes the game speed here; the touch control takes the sensitivity on its first frame (it
// may not exist yet) and again whenever it changes.
void GameData::ApplyPlaySettings() {
    GetScene().SetTimeScale(static_cast<float>(gameSpeed) / 100.0f);
    if (TouchControl::tc) TouchControl::tc->SetSensitivity(dragSensitivity);
}

// The store keeps the number of the next run; gameRun stays the number of this one.
void GameData::IncrementCurrentGameRun() {
    PrefsStore& prefs = *GetScene().GetServices().prefs;
    // A run that read 7 stores 8 and keeps 7 in gameRun. At the largest int the number stays put,
    // since adding one would overflow.
    const int next = gameRun < std::numeric_limits<int>::max() ? gameRun + 1 : gameRun;
    prefs.SetInt(std::string(GAME_RUN), next);
    prefs.Save();
}

void GameData::LoadSecureData() {
    const std::string text = SecurePrefs(*GetScene().GetServices().prefs).GetString(SECURE_DATA);
    // Reset before reading, so a blank or unusable record means the first level and not an index
    // left from an earlier load.
    currentLevel = 0;
    if (!IsBlank(text)) LoadFromJSON(text);
}

// Anything but an object with a usable "LEVEL" leaves the index at 0: bad saved data never stops a start.
// A negative index would name no level and a huge one would overflow the level number, so both are
// brought into the range the level manager keeps.
void GameData::LoadFromJSON(std::string_view text) {
    // With exceptions off, a text that does not parse yields a discarded value, which is not an
    // object and so ends at the next check.
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!record.is_object()) return;
    const int saved = json_scalars::ReadInt(json_scalars::Member(record, CURRENT_LEVEL));
    currentLevel = std::clamp(saved, 0, LevelManager::MAX_LEVEL_INDEX);
}

void GameData::SetSoundState(bool isOn) {
    isSoundOn = isOn;
    PrefsStore& prefs = *GetScene().GetServices().prefs;
    prefs.SetInt(std::string(SOUND_STATE), isOn ? 1 : 0);
    prefs.Save();
}

void GameData::SetShapesState(bool isOn) {
    // Nothing is pushed to the marks: they ask SymbolsShown on each refresh, which reads this
    // field.
    isShapesOn = isOn;
    PrefsStore& prefs = *GetScene().GetServices().prefs;
    prefs.SetInt(std::string(SHAPES_STATE), isOn ? 1 : 0);
    prefs.Save();
}

void GameData::SetEffectsVolume(int step) {
    effectsVolume = std::clamp(step, 0, VOLUME_STEPS);
    PrefsStore& prefs = *GetScene().GetServices().prefs;
    // The clamped field is stored, not the argument, so the store and the running game agree.
    prefs.SetInt(std::string(EFFECTS_VOLUME), effectsVolume);
    prefs.Save();
}

void GameData::SetMusicVolume(int step) {
    musicVolume = std::clamp(step, 0, VOLUME_STEPS);
    PrefsStore& prefs = *GetScene().GetServices().prefs;
    prefs.SetInt(std::string(MUSIC_VOLUME), musicVolume);
    prefs.Save();
}

void GameData::SetDragSensitivity(int percent) {
    dragSensitivity = NearestSensitivity(percent);
    PrefsStore& prefs = *GetScene().GetServices().prefs;
    prefs.SetInt(std::string(DRAG_SENSITIVITY), dragSensitivity);
    prefs.Save();
    ApplyPlaySettings();
}

void GameData::SetReduceMotion(bool isOn) {
    isReduceMotionOn = isOn;
    PrefsStore& prefs = *GetScene().GetServices().prefs;
    prefs.SetInt(std::string(REDUCE_MOTION), isOn ? 1 : 0);
    prefs.Save();
}

void GameData::SetGameSpeed(int percent) {
    gameSpeed = NearestGameSpeed(percent);
    PrefsStore& prefs = *GetScene().GetServices().prefs;
    prefs.SetInt(std::string(GAME_SPEED), gameSpeed);
    prefs.Save();
    ApplyPlaySettings();
}

// Applies the values without touching the store, so the saved settings are back on the next start
// unless a setter writes new ones.
void GameData::UseForThisRun(int sensitivity, int speed, bool reduceMotion) {
    dragSensitivity = NearestSensitivity(sensitivity);
    gameSpeed = NearestGameSpeed(speed);
    isReduceMotionOn = reduceMotion;
    ApplyPlaySettings();
}

int GameData::StepSensitivity(int percent, int delta) {
    // The inner call puts an off-grid percent on a step before moving; the outer one stops the
    // result at the ends of the range.
    return NearestSensitivity(NearestSensitivity(percent) + delta * SENSITIVITY_STEP);
}

int GameData::StepGameSpeed(int percent, int delta) {
    const int* first = std::begin(GAME_SPEEDS);
    // The search relies on DEFAULT_GAME_SPEED being one of GAME_SPEEDS, because NearestGameSpeed
    // can return it. The steps follow the list's order, and the clamp below holds at its first and
    // last entry instead of wrapping round.
    const int* at = std::find(first, std::end(GAME_SPEEDS), NearestGameSpeed(percent));
    const long i = std::clamp<long>((at - first) + delta, 0, static_cast<long>(std::size(GAME_SPEEDS)) - 1);
    return GAME_SPEEDS[i];
}

void GameData::SetCurrentLevel(int index) {
    // An unchanged index returns here and spares a write of the store.
    if (index == currentLevel) return;
    currentLevel = index;
    SecurePrefs secure(*GetScene().GetServices().prefs);
    secure.SetString(SECURE_DATA, SecureDataToJSON());
    secure.Save();
}

std::string GameData::SecureDataToJSON() const {
    // LoadFromJSON reads this back under the same key; index 4 gives {"LEVEL":4}. The text is
    // joined by hand without escaping, so the key must stay free of quotes and backslashes.
    return "{\"" + std::string(CURRENT_LEVEL) + "\":" + std::to_string(currentLevel) + "}";
}

}  // namespace cr
