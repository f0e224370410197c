#pragma once
// What survives between runs: the sound, volume and shapes settings and a count of runs in the plain preference
// store, and the current level index through SecurePrefs. Loaded once at creation (before the game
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
    // 1 once the first-level demonstration has been shown (watched or skipped); absent: never shown.
    static constexpr std::string_view DEMO_SEEN = "DEMO_SEEN";
    // Volumes are steps from 0 (silent) to VOLUME_STEPS (as the game is mixed); full unless changed.
    static constexpr int VOLUME_STEPS = 4;
    static constexpr std::string_view SECURE_DATA = "SD";
    static constexpr std::string_view CURRENT_LEVEL = "LEVEL";

    // Number of this run: 1 on the first start on a device, then 2, 3, ...
    int gameRun = 1;
    bool isSoundOn = true;
    // The colour-blind aid: a shape for each colour on balls and arcs. Off unless the player turned it on.
    bool isShapesOn = false;
    int effectsVolume = VOLUME_STEPS;
    int musicVolume = VOLUME_STEPS;
    bool isDemoSeen = false;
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
    // Remembers for good that the first-level demonstration was shown.
    void SetDemoSeen();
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
};

}  // namespace cr
