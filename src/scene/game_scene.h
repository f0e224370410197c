#pragma once
// The game's one scene: views, ring, HUD, effects, sound, services and the templates.

#include "scene/scene_catalog.h"

namespace cr::scene {

std::unique_ptr<SceneRun> BuildGameScene(Scene& scene, const SceneContext& context, std::string& error);
// The same build in steps of a few milliseconds each.
std::unique_ptr<SceneBuild> StartGameScene(Scene& scene, const SceneContext& context);

}  // namespace cr::scene
