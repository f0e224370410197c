#pragma once
// Slides the one camera between the views of the game: the play field and the menu screens standing
// beside it in the scene. It switches a view on before sliding to it and switches the others off when
// a slide to the main menu or to the play field ends; after a game it gives the interstitial ad its
// chance. Sits on the camera object; every view reference is scene configuration.
//
// The main menu view itself is never switched off. Leaving the game-over or level-complete screen
// moves the main menu to one screen width left of that screen and slides there, so the menu always
// arrives from the left; then the menu and the camera go back home together at once, which the player
// cannot see.
//
// Slides are never cancelled: a slide started while another runs moves the camera on from wherever it
// is, and both completion actions run, in the order the slides end. So that an earlier slide's
// completion cannot undo a later one, completions spare the view the latest slide heads to, and only
// the latest slide snaps the camera home.
//
// No game plays where it cannot be seen: a slide that leaves the play field while a game plays (a
// button of the screen still in sight during the slide in, say) leaves that game first (PauseMenu).
// While the latest slide heads to the play field, the back key is the play field's (it pauses), not
// that of the screen the camera is leaving.

#include <cstdint>
#include <functional>

#include "platform/component.h"
#include "platform/math.h"

namespace cr {

class Camera;
class DebugMenuControl;
class GameObject;

class CameraViewMover : public Component {
public:
    static inline CameraViewMover* cvm = nullptr;

    static constexpr float SLIDE_DURATION = 0.5f;  // seconds
    static constexpr float REDUCED_SLIDE_DURATION = 0.2f;  // with reduce motion on
    // An interstitial is tried only after a game that created more balls than this.
    static constexpr int MIN_BALLS_FOR_AD = 18;
    static constexpr double AD_DELAY = 0.2;  // seconds after the result view is asked for

    // ---- taken at creation
    Camera* cam = nullptr;  // the camera on this object
    Vec3 mainMenuPos;       // the main menu's home, in scene coordinates

    // ---- scene configuration
    GameObject* playView = nullptr;
    GameObject* gameOverView = nullptr;       // carries GameOver
    GameObject* mainMenuView = nullptr;       // its first child carries MainMenu
    GameObject* levelCompleteView = nullptr;  // carries LevelComplete
    GameObject* settingsView = nullptr;       // carries Settings
    GameObject* infoView = nullptr;           // carries Info
    DebugMenuControl* debugMenu = nullptr;    // none without the debug panel
    // The pause screen over the play field. It never slides: PauseMenu switches it on and off.
    GameObject* pauseView = nullptr;

    void Awake() override;
    // Leaves only the main menu and the play view on.
    void Start() override;
    void OnDestroy() override;

    void ShowPlayView();
    // Called by the game controller's timed endings; virtual so a controller test can watch them.
    virtual void ShowGameOverView();
    virtual void ShowLevelCompleteView();
    void ShowMainMenu();
    void ShowMainMenuNextToGameOverView();
    void ShowMainMenuNextToLevelCompleteView();
    void ShowSettingsView();
    void ShowInfoView();
    void UpdateMainMenuLevelText();

    // Slides the camera to the view over SLIDE_DURATION (REDUCED_SLIDE_DURATION with reduce motion);
    // returns at once.
    void ShowView(GameObject* view);
    // Places the main menu one screen width left of `view` and slides the camera to it; when the
    // slide ends, ResetMainMenuPos.
    void ShowMainMenuOnTheLeft(GameObject* view);
    // The main menu home, the camera on it at once, every view but the main menu off.
    void ResetMainMenuPos();
    void DisableAllViews();
    // Off, in this order: game over, level complete, settings, info.
    void DisableAllViewsExceptPlayView();
    // After a long game: 0.2 s later, shows the interstitial if one is loaded.
    void TryToShowInterstitialAd();
    // The latest slide went to the play field: the camera is on it or on its way there.
    bool HeadsToPlayView() const { return playView && slideTarget_ == playView; }

private:
    void Slide(Vec3 target, GameObject* heading, bool besideView, std::function<void(bool latest)> onComplete);
    void Deactivate(GameObject* view) const;

    // The latest slide, for completions of earlier ones; per run.
    GameObject* slideTarget_ = nullptr;  // the view it heads to (the main menu for the side slide)
    std::uint64_t slideSerial_ = 0;      // counts slides
    bool sideSlideIsLatest_ = false;     // it is a slide to the main menu beside a view
};

}  // namespace cr
