/*
 * Builds the background, the screens and the consent form, and hands the finished views to the
 * CameraViewMover that switches between them. The work is split into parts that share one
 * ViewBuild: early parts leave the mover, the play canvas and the camera in it, and later parts
 * read them. BuildViews runs the parts in one call, while AddViewSteps queues the same parts as
 * separate build steps. OpenView works afterwards, through the mover registered in
 * CameraViewMover::cvm.
 */
#include "scene/view_layout.h"

#include <iterator>
#include <memory>
#include <optional>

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

// The background and its covers are children of the camera, so they stay in view wherever it
// moves.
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
    // 6 - 0.26 = 5.74: the edge of the largest ball at its start, so a ball is wholly under the
    // opaque cover when it appears.
    constexpr float CLEAR = BALL_START - LARGEST_BALL_RADIUS;
    const Camera* cam = camera.GetComponent<Camera>();
    const ScreenFit fit = cam ? FitCamera(*cam) : ScreenFit{};
    // The covers start to show 5.74 - 0.5 = 5.24 units from the middle. A view of half height 5
    // ends before that and gets none.
    if (fit.orthographicSize > CLEAR - FADE) {
        // Stretched as the background is: its 10 units of height over the view's, its width over the view's.
        const float sx = fit.viewWidth / BACKGROUND_WIDTH, sy = fit.viewHeight / BACKGROUND_HEIGHT;
        for (const bool top : {true, false}) {
            const BackgroundBand band = BackgroundCoverBand(top, fit.orthographicSize, CLEAR, FADE);
            // The band's middle is a share of the half height, so multiplying gives units. With
            // half height 6 the top band is 31 of 480 rows, its middle at 0.935, so it stands at y
            // = 5.61. Depth 9 puts it nearer than the background at 10.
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

namespace {

// One build of the views, a part at a time; the parts run in this order.
struct ViewBuild {
    // References, so the scene and both objects must outlive the last part. The settings are a
    // copy, and the caller's may go.
    Scene& scene;
    GameObject& camera;
    GameObject& playView;
    ViewLayoutSettings settings;
    // Stays null until BuildPlayCanvas looks it up, and after that if the object has no Camera.
    const Camera* cam = nullptr;
    ViewObjects v;
};

void BuildFrame(ViewBuild& b) {
    b.camera.SetLocalPosition(b.settings.cameraStart);
    b.v.mover = &b.camera.AddComponent<CameraViewMover>();
    b.v.background = &BuildBackground(b.scene, b.camera);
}

void BuildPlayCanvas(ViewBuild& b) {
    b.v.playCanvas = &AddCanvas(b.scene, b.playView);
    // Between the goal message and the bottom line of the HUD.
    if (b.settings.debug) b.v.debugPanel = BuildDebugPanel(b.scene, *b.v.playCanvas, {0, -3.85f, 0});
    b.cam = b.camera.GetComponent<Camera>();
    b.v.pause = BuildPauseView(b.scene, b.playView, *b.v.playCanvas, b.cam ? FitCamera(*b.cam) : ScreenFit{});
}

void BuildMainMenu(ViewBuild& b) {
    b.v.mainMenu = BuildMainMenuView(b.scene, nullptr, b.settings.mainMenu, b.settings.titleColors);
}

void BuildGameOver(ViewBuild& b) {
    b.v.gameOver = BuildGameOverView(b.scene, nullptr, b.settings.gameOver, b.settings.titleColors);
}

void BuildLevelComplete(ViewBuild& b) {
    b.v.levelComplete = BuildLevelCompleteView(b.scene, nullptr, b.settings.levelComplete, b.settings.titleColors);
}

void BuildSettings(ViewBuild& b) {
    b.v.settings = BuildSettingsView(b.scene, nullptr, b.settings.settings);
    b.v.settings.screen->privacyPolicyUrl = b.settings.privacyPolicyUrl;
    // The button is optional; without it the screen's pointer is left as it was.
    if (b.v.settings.adsPrivacyButton) b.v.settings.screen->adsPrivacyButton = &b.v.settings.adsPrivacyButton->Object();
}

void BuildInfo(ViewBuild& b) { b.v.info = BuildInfoView(b.scene, nullptr, b.settings.info, b.settings.titleColors); }

// Must run last: it copies pointers out of the parts the other builders filled in.
void BuildConsentAndWire(ViewBuild& b) {
    // Without a Camera the form takes the background's unscaled width, 5.625.
    b.v.consent = BuildConsentForm(b.scene, b.camera, b.cam ? MenuView::ViewWidth(*b.cam) : BACKGROUND_WIDTH,
                                   b.settings.consent);

    CameraViewMover& mover = *b.v.mover;
    mover.playView = &b.playView;
    mover.mainMenuView = b.v.mainMenu.view;
    mover.gameOverView = b.v.gameOver.view;
    mover.levelCompleteView = b.v.levelComplete.view;
    mover.settingsView = b.v.settings.view;
    mover.infoView = b.v.info.view;
    mover.debugMenu = b.v.debugPanel.control;
    mover.pauseView = b.v.pause.view;
    mover.licensesView = b.v.info.licensesPage;
    mover.consentView = b.v.consent.panel;
}

using ViewPart = void (*)(ViewBuild&);
// BuildFrame must stay first, as it makes the mover that the last part dereferences, and
// BuildPlayCanvas must come before BuildConsentAndWire, which reads the camera.
constexpr ViewPart VIEW_PARTS[] = {BuildFrame,         BuildPlayCanvas, BuildMainMenu, BuildGameOver,
                                   BuildLevelComplete, BuildSettings,   BuildInfo,     BuildConsentAndWire};

}  // namespace

ViewObjects BuildViews(Scene& scene, GameObject& camera, GameObject& playView, const ViewLayoutSettings& settings) {
    ViewBuild b{.scene = scene, .camera = camera, .playView = playView, .settings = settings};
    for (ViewPart part : VIEW_PARTS) part(b);
    return b.v;
}

// The steps share one ViewBuild through a shared pointer. It sits in an optional because its
// references cannot be bound until the first step runs.
void AddViewSteps(SceneBuild& build, std::function<ViewsToBuild()> start,
                  std::function<void(const ViewObjects&)> done) {
    // Made by the first step, from what the steps before it made.
    const auto b = std::make_shared<std::optional<ViewBuild>>();
    for (std::size_t i = 0; i < std::size(VIEW_PARTS); ++i) {
        const bool first = i == 0, last = i + 1 == std::size(VIEW_PARTS);
        build.Add([b, i, first, last, start, done](std::string&) {
            if (first) {
                // Called here rather than when the steps are added, so it can use results of
                // earlier steps. Its three pointers must be set, since they are dereferenced at
                // once.
                ViewsToBuild what = start();
                b->emplace(ViewBuild{.scene = *what.scene,
                                     .camera = *what.camera,
                                     .playView = *what.playView,
                                     .settings = std::move(what.settings)});
            }
            VIEW_PARTS[i](**b);
            // The views are passed by reference from the shared build, so a callback that needs
            // them later should copy them.
            if (last) done((*b)->v);
            return true;
        });
    }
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
