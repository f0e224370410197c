#pragma once
// The scenes the app can run, by name: "game" (the game itself) and "showcase" (the drawing test scene).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// A scene built a few milliseconds at a time, so a front end that must keep its thread free (the page)
// can run one step per task. The steps run in the order a whole build runs them, and nothing else may
// touch the scene in between, so the scene comes out the same either way.
class SceneBuild {
public:
    using Step = std::function<bool(std::string& error)>;
    // A step that is run again while it sets `again` (a level file checked a level a run).
    using RepeatedStep = std::function<bool(std::string& error, bool& again)>;

    void Add(Step step);
    void AddRepeated(RepeatedStep step) { steps_.push_back(std::move(step)); }
    // Runs the next step. False with `error` when it failed; every later call is false too.
    bool Next(std::string& error);
    bool Done() const { return !failed_ && next_ >= steps_.size(); }
    // Every step at once; the run, or nullptr with `error`.
    std::unique_ptr<SceneRun> Finish(std::string& error);

    std::unique_ptr<SceneRun> run;  // set by the last step

private:
    std::vector<RepeatedStep> steps_;
    std::size_t next_ = 0;
    bool failed_ = false;
};

// The named scene's build, to be stepped; nullptr with `error` when there is no such scene.
std::unique_ptr<SceneBuild> StartNamedScene(const std::string& name, Scene& scene, const SceneContext& context,
                                            std::string& error);

// Builds the named scene into `scene` (creating every component). Empty error on success.
std::unique_ptr<SceneRun> BuildNamedScene(const std::string& name, Scene& scene, const SceneContext& context,
                                          std::string& error);

}  // namespace cr::scene
