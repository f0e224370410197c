#include "scene/scene_catalog.h"

#include "scene/showcase_scene.h"
#include "scene/game_scene.h"

namespace cr::scene {

std::unique_ptr<SceneRun> BuildNamedScene(const std::string& name, Scene& scene, const SceneContext& context,
                                          std::string& error) {
    if (name == "game") return BuildGameScene(scene, context, error);
    if (name == "showcase") return BuildShowcaseScene(scene, context, error);
    error = "no scene named '" + name + "' (there are: game, showcase)";
    return nullptr;
}

}  // namespace cr::scene
