#include "scene/showcase_scene.h"

#include "platform/camera.h"
#include "platform/ui.h"

namespace cr::scene {

std::unique_ptr<SceneRun> BuildShowcaseScene(Scene& scene, const SceneContext&, std::string&) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.localPosition = {0, 0, -10};
    cam.AddComponent<Camera>();
    GameObject& label = scene.CreateObject("Label");
    label.AddComponent<Text>().text = "x 3 \u221E";
    scene.AwakePending();
    return std::make_unique<SceneRun>();
}

}  // namespace cr::scene
