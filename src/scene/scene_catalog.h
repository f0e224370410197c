#pragma once
// The scenes the app can run, by name: "game" (the game itself) and "showcase" (the drawing test scene).

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/input.h"
#include "platform/scene.h"

namespace cr::scene {

struct SceneContext {
    bool debug = false;
    bool headless = false;                 // every clock the game reads then follows the frames
    std::filesystem::path dataDir;         // where the analytics log goes
    std::string view;  // open this view first
    // A person plays live (nothing records, replays or plays for them): a new player may see the
    // first-level demonstration.
    bool firstLevelDemo = false;
};

// What the app asks of a running scene beyond its frames.
class SceneRun {
public:
    virtual ~SceneRun() = default;
    // May change the frame's input before the scene sees it (the built-in player).
    virtual void BeforeFrame(InputState&) {}
    // Adds the run's figures to the summary.
    virtual void FillSummary(nlohmann::json&) const {}
};

// Builds the named scene into `scene` (creating every component). Empty error on success.
std::unique_ptr<SceneRun> BuildNamedScene(const std::string& name, Scene& scene, const SceneContext& context,
                                          std::string& error);

}  // namespace cr::scene
