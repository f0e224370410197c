#include "scene/view_layout.h"

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "scene/ui_art.h"
#include "scene/screen_fit.h"
#include "scene/view_table.h"
#include "scene/widgets.h"
#include "ui/background_resizer.h"
#include "ui/camera_view_mover.h"
#include "ui/menu_view.h"
#include "ui/settings.h"

namespace cr::scene {

BackgroundResizer& BuildBackground(Scene& scene, GameObject& camera) {
    // In front of the camera, behind everything drawn.
    GameObject& o = Child(scene, &camera, "Background", {0, 0, 10});
    SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
    r.sprite = BackgroundSprite();
    r.sortingOrder = BACKGROUND_ORDER;
    BackgroundResizer& resizer = o.AddComponent<BackgroundResizer>();

    // Balls set out 6 units from the ring's centre. A screen taller than 9:16 sees further than that, and
    // would show them appear out of nothing; over them, the background itself covers that far edge,
    // fading in so they come out of the dark instead.
    constexpr float BALL_START = 6.0f, LARGEST_BALL_RADIUS = 0.26f, FADE = 0.5f;
    constexpr float CLEAR = BALL_START - LARGEST_BALL_RADIUS;
    const Camera* cam = camera.GetComponent<Camera>();
    const ScreenFit fit = cam ? FitCamera(*cam) : ScreenFit{};
    if (fit.orthographicSize > CLEAR - FADE) {
        // Stretched as the background is: its 10 units of height over the view's, its width over the view's.
        const float sx = fit.viewWidth / BACKGROUND_WIDTH, sy = fit.viewHeight / BACKGROUND_HEIGHT;
        for (const bool top : {true, false}) {
            const BackgroundBand band = BackgroundCoverBand(top, fit.orthographicSize, CLEAR, FADE);
            GameObject& cover = Child(scene, &camera, top ? "BackgroundCoverTop" : "BackgroundCoverBottom",
                                      {0, band.middle * fit.orthographicSize, 9});
            cover.SetLocalScale({sx, sy, 1});
            SpriteRenderer& c = cover.AddComponent<SpriteRenderer>();
            c.sprite = band.sprite;
            c.sortingOrder = BACKGROUND_COVER_ORDER;
        }
    }
    return resizer;
}

ViewObjects BuildViews(Scene& scene, GameObject& camera, GameObject& playView, const ViewLayoutSettings& settings) {
    ViewObjects v;
    camera.SetLocalPosition(settings.cameraStart);
    v.mover = &camera.AddComponent<CameraViewMover>();
    v.background = &BuildBackground(scene, camera);

    v.playCanvas = &AddCanvas(scene, playView);
    // Between the goal message and the bottom line of the HUD.
    if (settings.debug) v.debugPanel = BuildDebugPanel(scene, *v.playCanvas, {0, -3.85f, 0});
    const Camera* cam = camera.GetComponent<Camera>();
    v.pause = BuildPauseView(scene, playView, *v.playCanvas, cam ? FitCamera(*cam) : ScreenFit{});

    v.mainMenu = BuildMainMenuView(scene, nullptr, settings.mainMenu, settings.titleColors);
    v.gameOver = BuildGameOverView(scene, nullptr, settings.gameOver, settings.titleColors);
    v.levelComplete = BuildLevelCompleteView(scene, nullptr, settings.levelComplete, settings.titleColors);
    v.settings = BuildSettingsView(scene, nullptr, settings.settings);
    v.settings.screen->privacyPolicyUrl = settings.privacyPolicyUrl;
    if (v.settings.adsPrivacyButton) v.settings.screen->adsPrivacyButton = &v.settings.adsPrivacyButton->Object();
    v.info = BuildInfoView(scene, nullptr, settings.info, settings.titleColors);
    v.consent = BuildConsentForm(scene, camera, cam ? MenuView::ViewWidth(*cam) : BACKGROUND_WIDTH,
                                 settings.consent);

    CameraViewMover& mover = *v.mover;
    mover.playView = &playView;
    mover.mainMenuView = v.mainMenu.view;
    mover.gameOverView = v.gameOver.view;
    mover.levelCompleteView = v.levelComplete.view;
    mover.settingsView = v.settings.view;
    mover.infoView = v.info.view;
    mover.debugMenu = v.debugPanel.control;
    mover.pauseView = v.pause.view;
    mover.licensesView = v.info.licensesPage;
    mover.consentView = v.consent.panel;
    return v;
}

void OpenView(Scene&, const std::string& name) {
    CameraViewMover* views = CameraViewMover::cvm;
    if (!views) {
        log::Line("no views to open " + name + " in");
        return;
    }
    if (const NamedView* view = FindView(name)) view->open(*views);
    else log::Line("no view called " + name + " (" + ViewNames() + ")");
}

}  // namespace cr::scene
