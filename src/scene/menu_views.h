#pragma once
// The menu screens: main menu, game over, level complete and settings (the info screen is in
// info_views.h), and the pause screen that stands over the play field. Every screen is a canvas (UIRect + UICanvasResizer) holding its
// captions, texts and buttons from the widget kit; static captions take their words from the text table
// (SimpleResourceTextSetter).
//
// Components are added, not yet created. The camera must be created before the screens, because the
// side screens place themselves by it when they are created.

#include "platform/math.h"
#include "platform/scene.h"
#include "scene/screen_fit.h"
#include "scene/title_lettering.h"

namespace cr {
class Button;
class GameOver;
class LevelComplete;
class MainMenu;
class PauseMenu;
class Settings;
class Text;
class Toggle;
class UIImage;
}  // namespace cr

namespace cr::scene {

struct MainMenuParts {
    GameObject* view = nullptr;
    MainMenu* screen = nullptr;  // on the view's first child, the canvas
    Text* nextLevelText = nullptr;
    Text* bestText = nullptr;
    Button* playButton = nullptr;
    Button* settingsButton = nullptr;
    Button* infoButton = nullptr;
};

struct GameOverParts {
    GameObject* view = nullptr;
    GameOver* screen = nullptr;
    Text* scoreText = nullptr;
    Text* levelText = nullptr;
    Text* bestText = nullptr;
    Text* goalText = nullptr;
    UIImage* goalBar = nullptr;
    Button* playAgainButton = nullptr;
    Button* menuButton = nullptr;
};

struct LevelCompleteParts {
    GameObject* view = nullptr;
    LevelComplete* screen = nullptr;
    Text* levelCompletedText = nullptr;
    Text* scoreText = nullptr;
    Text* bestText = nullptr;
    Text* nextGoalText = nullptr;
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
    Button* effectsDown = nullptr;   // the volume rows' minus and plus
    Button* effectsUp = nullptr;
    Button* musicDown = nullptr;
    Button* musicUp = nullptr;
    Button* adsPrivacyButton = nullptr;
    Button* backButton = nullptr;       // on both pages
    // The second page: the play settings, and the arrows between the pages.
    Button* sensitivityDown = nullptr;
    Button* sensitivityUp = nullptr;
    Button* gameSpeedDown = nullptr;
    Button* gameSpeedUp = nullptr;
    Toggle* reduceMotionToggle = nullptr;
    Button* reduceMotionSwitch = nullptr;
    Button* playPageButton = nullptr;   // on the first page, to the second
    Button* soundPageButton = nullptr;  // on the second, back to the first
};

struct PauseParts {
    GameObject* view = nullptr;     // the pause screen, a child of the play view; off until a pause
    PauseMenu* screen = nullptr;    // on the play view's canvas, so it hears the keys during play
    Button* pauseButton = nullptr;  // in the play field's top-left corner
    Button* resumeButton = nullptr;
    Button* restartButton = nullptr;
    Button* homeButton = nullptr;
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

// The pause: its button in the top-left corner of `playCanvas` (the play view's canvas, a view
// `viewWidth` units wide), and the pause screen "PauseView" over `playView`, dimming it, drawn above
// the HUD.
PauseParts BuildPauseView(Scene& scene, GameObject& playView, GameObject& playCanvas, const ScreenFit& fit);

}  // namespace cr::scene
