#pragma once
// Live reload for designers (--debug only): watches the level file and the text file, and when either
// changes on disk rebuilds the current level from the new file, so a level can be edited in one window
// and played in the other. An edit the game could not use changes nothing: the checker's message shows
// in a small panel at the top of the screen and the last good level stays in play until the file is
// mended.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/component.h"

namespace cr {
class Text;
class GameObject;
class Scene;
}  // namespace cr

namespace cr::scene {

class LevelReload final : public Component {
public:
    static inline LevelReload* lr = nullptr;

    // Wall-clock seconds between two looks at the files: a look is a stat, not a read.
    double pollSeconds = 1.0;
    // The panel that shows what is wrong with the last edit; hidden while the files are good.
    GameObject* panel = nullptr;
    std::vector<Text*> lines;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Looks at both files now (the update does so once per `pollSeconds`); true when something was reloaded.
    bool CheckNow();
    // What was wrong with the last edit, or empty.
    const std::string& Problem() const { return problem_; }
    int Reloads() const { return reloads_; }

private:
    struct Stamp {
        bool exists = false;
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::filesystem::path& file);
    bool ReloadLevels();
    bool ReloadTexts();
    void Show(std::string problem);

    // ---- per run: the files as last seen
    Stamp levels_, texts_;
    std::chrono::steady_clock::time_point lastLook_;
    std::string problem_;
    std::string levelsProblem_, textsProblem_;
    int reloads_ = 0;
};

// The reloader and its hidden panel under the camera (screen-wide things hang there).
LevelReload& AddLevelReload(Scene& scene, GameObject& camera, float viewHeight);

}  // namespace cr::scene
