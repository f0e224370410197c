#pragma once
// The views as the scene shows them: the camera with the view navigation and the background, the play
// view's canvas, the five menu screens and the debug panel, each built under a parent at a position.
// Every screen is a canvas (UIRect + UICanvasResizer) holding its captions, texts and buttons; static
// captions take their words from the text table (SimpleResourceTextSetter), buttons are rounded panels
// on a darker ledge that sink while held.
//
// World units: at orthographic size 5 a view is 10 units high and 5.625 wide on a 9:16 screen. The
// content of every screen stays within 3.9 units across, so it also fits the narrowest phones (about
// 4.5 units at 19.5:9).
//
// Components are added, not yet created: the caller runs scene.AwakePending() once the rest of the
// scene is in. The camera must be created before the screens, because the side screens place
// themselves by it when they are created.

#include <array>
#include <string>

#include "platform/math.h"
#include "platform/scene.h"

namespace cr {
class BackgroundResizer;
class Button;
class Camera;
class CameraViewMover;
class DebugMenuControl;
class GameOver;
class Info;
class LevelComplete;
class MainMenu;
class Settings;
class Text;
class Toggle;
class UIRect;
}  // namespace cr

namespace cr::scene {

// Type sizes of the interface (line heights, world units), the same on every screen.
inline constexpr float TYPE_TITLE = 0.82f;    // the game's name
inline constexpr float TYPE_CAPTION = 0.62f;  // a screen's caption
inline constexpr float TYPE_LINE = 0.44f;     // the one line a screen reports (score, level)
inline constexpr float TYPE_BODY = 0.32f;     // button labels, the next-level line
inline constexpr float TYPE_SMALL = 0.23f;    // notes under icons, copyright, debug labels

// The game's four ball colours, as the title and the ring decorations show them.
using TitleColors = std::array<Color, 4>;
inline constexpr TitleColors DEFAULT_TITLE_COLORS{{
    {1, 0, 0, 1},
    {1, 0.92156863f, 0.015686275f, 1},
    {0, 0, 1, 1},
    {0, 1, 0, 1},
}};

struct MainMenuParts {
    GameObject* view = nullptr;
    MainMenu* screen = nullptr;  // on the view's first child, the canvas
    Text* nextLevelText = nullptr;
    Button* playButton = nullptr;
    Button* settingsButton = nullptr;
    Button* infoButton = nullptr;
};

struct GameOverParts {
    GameObject* view = nullptr;
    GameOver* screen = nullptr;
    Text* scoreText = nullptr;
    Button* playAgainButton = nullptr;
    Button* menuButton = nullptr;
};

struct LevelCompleteParts {
    GameObject* view = nullptr;
    LevelComplete* screen = nullptr;
    Text* levelCompletedText = nullptr;
    Button* nextLevelButton = nullptr;
    Button* menuButton = nullptr;
};

struct SettingsParts {
    GameObject* view = nullptr;
    Settings* screen = nullptr;
    Toggle* soundToggle = nullptr;
    Button* soundSwitch = nullptr;  // the whole sound row flips the toggle
    Toggle* shapesToggle = nullptr;  // the colour-blind aid
    Button* shapesSwitch = nullptr;  // the whole shapes row flips the toggle
    Button* adsPrivacyButton = nullptr;
    Button* backButton = nullptr;
};

struct InfoParts {
    GameObject* view = nullptr;
    Info* screen = nullptr;
    Button* privacyPolicyButton = nullptr;
    Button* backButton = nullptr;
};

struct DebugPanelParts {
    GameObject* panel = nullptr;  // starts hidden; each slide to the play view shows it
    DebugMenuControl* control = nullptr;
    Button* previousLevelButton = nullptr;
    Button* nextLevelButton = nullptr;
    Button* resetDataButton = nullptr;
    Button* hideButton = nullptr;
};

// Each builds a view object named after the screen under `parent` (nullptr: the scene root) at `at`.
// Views must stand under parents without offset, turn or scale: the navigation reads their local
// positions and the side screens set their scene positions. LevelComplete and Settings then move to
// x = -W and Info to x = +W by themselves, keeping y and z.
MainMenuParts BuildMainMenuView(Scene& scene, GameObject* parent, Vec3 at,
                                const TitleColors& colors = DEFAULT_TITLE_COLORS);
GameOverParts BuildGameOverView(Scene& scene, GameObject* parent, Vec3 at,
                                const TitleColors& colors = DEFAULT_TITLE_COLORS);
LevelCompleteParts BuildLevelCompleteView(Scene& scene, GameObject* parent, Vec3 at,
                                          const TitleColors& colors = DEFAULT_TITLE_COLORS);
SettingsParts BuildSettingsView(Scene& scene, GameObject* parent, Vec3 at);
InfoParts BuildInfoView(Scene& scene, GameObject* parent, Vec3 at);
// A row of small buttons for the game controller's level jumps and a hide button, at `at` under
// `parent` (the play view's canvas: it is only seen with the play field).
DebugPanelParts BuildDebugPanel(Scene& scene, GameObject& parent, Vec3 at);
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
    DebugPanelParts debugPanel;  // empty without debug
};

// Puts the view navigation and the background on `camera` (an object with a Camera, created before
// the screens) and moves it to its start; builds every menu view and wires the navigation to them and
// to `playView`, which holds the play field (the ring, the HUD) and stays where it is. Controllers
// (GameManager and the like) must not go under a view: the views are switched off when not shown.
ViewObjects BuildViews(Scene& scene, GameObject& camera, GameObject& playView, const ViewLayoutSettings& settings = {});

// Opens a view as its button would, for screenshots of every screen: "menu", "play" (starts a game
// as the play button does), "gameover", "complete", "settings", "info". An unknown name is logged.
void OpenView(Scene& scene, const std::string& name);

}  // namespace cr::scene
