/*
 * Turns a scene name into a queue of build steps, run one per Next call or all at once by Finish,
 * so both ways of building share the same steps.
 */
#include "scene/scene_catalog.h"

#include "scene/showcase_scene.h"
#include "scene/game_scene.h"

namespace cr::scene {

void SceneBuild::Add(Step step) {
    // Wrapped to clear `again`, so Next handles a single kind of step and moves past this one
    // after one successful run.
    steps_.push_back([step = std::move(step)](std::string& error, bool& again) {
        again = false;
        return step(error);
    });
}

bool SceneBuild::Next(std::string& error) {
    // `error` is left untouched here: only the call that failed fills it.
    if (failed_) return false;
    if (next_ >= steps_.size()) return true;
    bool again = false;
    if (!steps_[next_](error, again)) {
        failed_ = true;
        return false;
    }
    // A finished step is dropped: what it captured goes with it.
    if (!again) steps_[next_++] = nullptr;
    return true;
}

std::unique_ptr<SceneRun> SceneBuild::Finish(std::string& error) {
    while (!Done())
        if (!Next(error)) return nullptr;
    // Moves the run out, so a second Finish returns nullptr with no error.
    return std::move(run);
}

std::unique_ptr<SceneBuild> StartNamedScene(const std::string& name, Scene& scene, const SceneContext& context,
                                            std::string& error) {
    if (name == "game") return StartGameScene(scene, context);
    auto build = std::make_unique<SceneBuild>();
    if (name == "showcase") {
        // The step refers to the build that owns it, which stays valid because returning the
        // unique_ptr does not move the object. `context` is copied since steps run after this
        // returns; `scene` must outlive them.
        SceneBuild& b = *build;
        b.Add([&scene, &b, context](std::string& e) {
            b.run = BuildShowcaseScene(scene, context, e);
            return b.run != nullptr;
        });
        return build;
    }
    error = "no scene named '" + name + "' (there are: game, showcase)";
    return nullptr;
}

std::unique_ptr<SceneRun> BuildNamedScene(const std::string& name, Scene& scene, const SceneContext& context,
                                          std::string& error) {
    const auto build = StartNamedScene(name, scene, context, error);
    return build ? build->Finish(error) : nullptr;
}

}  // namespace cr::scene
