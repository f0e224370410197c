#pragma once
// The views wired together: the camera with the view navigation and the background, the play view's
// canvas, the menu screens (menu_views.h) and the debug panel (debug_panel.h), and opening a view by
// its name.
//
// Components are added, not yet created: the caller runs scene.AwakePending() once the rest of the
// scene is in. The camera must be created before the screens, because the side screens place
// themselves by it when they are created.

#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/scene.h"
#include "scene/debug_panel.h"
#include "scene/info_views.h"
#include "scene/menu_views.h"
#include "scene/scene_catalog.h"
#include "scene/title_lettering.h"

namespace cr {
class BackgroundResizer;
class CameraViewMover;
class LocalConsentManager;
}  // namespace cr

namespace cr::scene {

// The background under the camera object, filling its view (BackgroundResizer).
BackgroundResizer& BuildBackground(Scene& scene, GameObject& camera);

struct ViewLayoutSettings {
    Vec3 cameraStart{0, 12, -10};  // frames the main menu
    Vec3 mainMenu{0, 12, 0};
    Vec3 gameOver{0, -12, 0};
    // The side screens take their x from the view width; only y and z of these are kept.
    Vec3 levelComplete{0, 0, 0};
    Vec3 settings{0, 12, 0};
    Vec3 info{0, 12, 0};
    bool debug = false;             // builds the debug panel
    std::string privacyPolicyUrl;   // for the consent form; empty: the installed services' address
    TitleColors titleColors = DEFAULT_TITLE_COLORS;
    // The installed services' consent manager (ServiceHost::Consent); none: a form that keeps nothing.
    LocalConsentManager* consent = nullptr;
};

struct ViewObjects {
    CameraViewMover* mover = nullptr;
    BackgroundResizer* background = nullptr;
    GameObject* playCanvas = nullptr;  // the play view's canvas
    MainMenuParts mainMenu;
    GameOverParts gameOver;
    LevelCompleteParts levelComplete;
    SettingsParts settings;
    InfoParts info;
    PauseParts pause;
    ConsentParts consent;  // the form over every screen
    DebugPanelParts debugPanel;  // empty without debug
};

// Puts the view navigation and the background on `camera` (an object with a Camera, created before
// the screens) and moves it to its start; builds every menu view and the consent form (attached to the
// installed services' consent manager, when there is one) and wires the navigation to them and
// to `playView`, which holds the play field (the ring, the HUD) and stays where it is. Controllers
// (GameManager and the like) must not go under a view: the views are switched off when not shown.
ViewObjects BuildViews(Scene& scene, GameObject& camera, GameObject& playView, const ViewLayoutSettings& settings = {});

// The same as steps of `build`, a screen a step. `start` gives what BuildViews takes when the first
// step runs (it may come from earlier steps); `done` gets the views after the last.
struct ViewsToBuild {
    Scene* scene = nullptr;
    GameObject* camera = nullptr;
    GameObject* playView = nullptr;
    ViewLayoutSettings settings;
};
void AddViewSteps(SceneBuild& build, std::function<ViewsToBuild()> start,
                  std::function<void(const ViewObjects&)> done);

// Opens a view as its button would, for screenshots of every screen: "menu", "play" (starts a game
// as the play button does), "pause" (that game, paused), "gameover", "complete", "settings", "info",
// "licenses" (the info screen's licences page), "consent" (the consent form over the settings).
// An unknown name is logged.
void OpenView(Scene& scene, const std::string& name);

}  // namespace cr::scene
