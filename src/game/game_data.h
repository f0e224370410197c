#pragma once
// What survives between runs: the sound, volume, shapes, drag sensitivity, reduce-motion and game speed
// settings and a count of runs in the plain preference store, and the current level index through SecurePrefs. Loaded once at creation (before the game
// controller is created, which reads the level index); written when they change.

#include <string>
#include <string_view>

#include "platform/component.h"

namespace cr {

class GameData : public Component {
public:
    static inline GameData* gd = nullptr;

    static constexpr std::string_view SOUND_STATE = "SOUND";
    static constexpr std::string_view GAME_RUN = "RUN";
    static constexpr std::string_view SHAPES_STATE = "SHAPES";
    static constexpr std::string_view EFFECTS_VOLUME = "EFFECTS_VOLUME";
    static constexpr std::string_view MUSIC_VOLUME = "MUSIC_VOLUME";
    // Volumes are steps from 0 (silent) to VOLUME_STEPS (as the game is mixed); full unless changed.
    static constexpr int VOLUME_STEPS = 4;
    // Drag sensitivity and game speed are percentages; reduce motion is 0 or 1, and absent until the
    // player changes it (until then the platform's own preference decides).
    static constexpr std::string_view DRAG_SENSITIVITY = "DRAG_SENSITIVITY";
    static constexpr std::string_view REDUCE_MOTION = "REDUCE_MOTION";
    static constexpr std::string_view GAME_SPEED = "GAME_SPEED";
    static constexpr int SENSITIVITY_MIN = 50, SENSITIVITY_MAX = 200, SENSITIVITY_STEP = 25;
    static constexpr int DEFAULT_SENSITIVITY = 100;
    // The speed assist's rates, slowest first; 100 is the game as designed.
    static constexpr int GAME_SPEEDS[] = {70, 85, 100};
    static constexpr int DEFAULT_GAME_SPEED = 100;
    static constexpr std::string_view SECURE_DATA = "SD";
    static constexpr std::string_view CURRENT_LEVEL = "LEVEL";

    // Number of this run: 1 on the first start on a device, then 2, 3, ...
    int gameRun = 1;
    bool isSoundOn = true;
    // The colour-blind aid: a shape for each colour on balls and arcs. Off unless the player turned it on.
    bool isShapesOn = false;
    int effectsVolume = VOLUME_STEPS;
    int musicVolume = VOLUME_STEPS;
    int dragSensitivity = DEFAULT_SENSITIVITY;  // percent of the designed drag turn
    bool isReduceMotionOn = false;  // calmer endings, no shake or flashes, shorter slides
    int gameSpeed = DEFAULT_GAME_SPEED;  // percent: game time runs at this rate
    // The saved level index (level number - 1); brought into 0..LevelManager::MAX_LEVEL_INDEX on load.
    int currentLevel = 0;

    void Awake() override;
    void OnDestroy() override;

    // The three loading steps of creation: general data, counting this run, the secure record.
    void LoadGameData();
    void SetSoundState(bool isOn);
    void SetShapesState(bool isOn);
    // Store a volume step, brought into 0..VOLUME_STEPS.
    void SetEffectsVolume(int step);
    void SetMusicVolume(int step);
    // Store a sensitivity, brought to the nearest step in SENSITIVITY_MIN..SENSITIVITY_MAX; the ring's
    // touch control follows at once.
    void SetDragSensitivity(int percent);
    void SetReduceMotion(bool isOn);
    // Store a game speed, brought to the nearest of GAME_SPEEDS; the scene's clock follows at once.
    void SetGameSpeed(int percent);
    // The play settings for this run only, nothing stored: a replay plays with the settings it was
    // recorded with, whatever this device has saved.
    void UseForThisRun(int sensitivity, int speed, bool reduceMotion);
    // The next or previous step of a setting (delta -1 or +1), staying at the ends.
    static int StepSensitivity(int percent, int delta);
    static int StepGameSpeed(int percent, int delta);
    // Reduce motion as the effects and slides ask it: off when there is no saved data.
    static bool ReduceMotion() { return gd && gd->isReduceMotionOn; }

    // Stores the index when it differs from the saved one.
    void SetCurrentLevel(int index);
    // Forgets the saved index for this run; nothing is stored.
    void SetDefaultSecureData() { currentLevel = 0; }

    // {"LEVEL":n} without spaces.
    std::string SecureDataToJSON() const;

private:
    void LoadGeneralData();
    void IncrementCurrentGameRun();
    void LoadSecureData();
    void LoadFromJSON(std::string_view text);
    void ApplyPlaySettings();
};

}  // namespace cr
