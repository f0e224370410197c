#include "scene/game_scene.h"

#include "platform/camera.h"
#include "platform/ui.h"

namespace cr::scene {

// Until the game's parts are in, the scene holds only the camera and a title.
std::unique_ptr<SceneRun> BuildGameScene(Scene& scene, const SceneContext&, std::string&) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.localPosition = {0, 0, -10};
    cam.AddComponent<Camera>();
    GameObject& title = scene.CreateObject("Title");
    Text& t = title.AddComponent<Text>();
    t.text = "Chroma Ring";
    t.fontSize = 0.6f;
    scene.AwakePending();
    return std::make_unique<SceneRun>();
}

}  // namespace cr::scene
