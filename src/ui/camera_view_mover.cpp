#include "ui/camera_view_mover.h"

#include <array>
#include <utility>

#include "game/game_data.h"
#include "game/game_manager.h"
#include "platform/camera.h"
#include "platform/ease.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "services/ads.h"
#include "ui/debug_menu_control.h"
#include "ui/game_over.h"
#include "ui/level_complete.h"
#include "ui/main_menu.h"
#include "ui/menu_view.h"
#include "ui/pause_menu.h"

namespace cr {

void CameraViewMover::Awake() {
    cvm = this;
    cam = Object().GetComponent<Camera>();
    if (mainMenuView) mainMenuPos = mainMenuView->Position();
}

void CameraViewMover::Start() { DisableAllViewsExceptPlayView(); }

void CameraViewMover::OnDestroy() {
    if (cvm == this) cvm = nullptr;
}

void CameraViewMover::ShowPlayView() {
    if (playView) playView->SetActive(true);
    ShowView(playView);
    if (debugMenu) debugMenu->ShowDebugMenu();
}

void CameraViewMover::ShowGameOverView() {
    if (gameOverView) {
        gameOverView->SetActive(true);
        if (auto* screen = gameOverView->GetComponentHereOrFirstChild<GameOver>()) screen->UpdateScore();
    }
    ShowView(gameOverView);
    TryToShowInterstitialAd();
}

void CameraViewMover::ShowLevelCompleteView() {
    if (levelCompleteView) {
        levelCompleteView->SetActive(true);
        if (auto* screen = levelCompleteView->GetComponentHereOrFirstChild<LevelComplete>()) screen->UpdateLevel();
    }
    ShowView(levelCompleteView);
    TryToShowInterstitialAd();
}

void CameraViewMover::ShowMainMenu() {
    UpdateMainMenuLevelText();
    ShowView(mainMenuView);
}

void CameraViewMover::ShowMainMenuNextToGameOverView() {
    UpdateMainMenuLevelText();
    ShowMainMenuOnTheLeft(gameOverView);
}

void CameraViewMover::ShowMainMenuNextToLevelCompleteView() {
    UpdateMainMenuLevelText();
    ShowMainMenuOnTheLeft(levelCompleteView);
}

void CameraViewMover::ShowSettingsView() {
    if (settingsView) settingsView->SetActive(true);
    ShowView(settingsView);
}

void CameraViewMover::ShowInfoView() {
    if (infoView) infoView->SetActive(true);
    ShowView(infoView);
}

void CameraViewMover::UpdateMainMenuLevelText() {
    if (!mainMenuView) return;
    if (auto* menu = mainMenuView->GetComponentHereOrFirstChild<MainMenu>()) menu->UpdateLevelText();
}

// The camera keeps its own depth. The main menu is always reached at its home: a side slide still
// under way may have it standing elsewhere for a moment.
void CameraViewMover::ShowView(GameObject* view) {
    if (!view || !cam) return;
    const Vec3 at = view == mainMenuView ? mainMenuPos : view->LocalPosition();
    std::function<void(bool)> done;
    if (view == mainMenuView) done = [this](bool) { DisableAllViews(); };
    else if (view == playView) done = [this](bool) { DisableAllViewsExceptPlayView(); };
    Slide({at.x, at.y, cam->Object().LocalPosition().z}, view, false, std::move(done));
}

void CameraViewMover::ShowMainMenuOnTheLeft(GameObject* view) {
    const Camera* main = GetScene().MainCamera();
    if (!view || !mainMenuView || !cam || !main) return;
    const Vec3 beside = view->Position();
    mainMenuView->SetPosition({beside.x - MenuView::ViewWidth(*main), beside.y, mainMenuPos.z});
    const Vec3 at = mainMenuView->LocalPosition();
    Slide({at.x, at.y, cam->Object().LocalPosition().z}, mainMenuView, true, [this](bool latest) {
        if (latest) {
            ResetMainMenuPos();
            return;
        }
        // A later slide has the camera now. A later side slide finishes the job itself; after any
        // other the menu goes home and the views are tidied without touching the camera.
        if (sideSlideIsLatest_) return;
        if (mainMenuView) mainMenuView->SetPosition(mainMenuPos);
        DisableAllViews();
    });
}

void CameraViewMover::ResetMainMenuPos() {
    if (mainMenuView) mainMenuView->SetPosition(mainMenuPos);
    if (cam) {
        GameObject& c = cam->Object();
        c.SetLocalPosition({mainMenuPos.x, mainMenuPos.y, c.LocalPosition().z});
    }
    DisableAllViews();
}

void CameraViewMover::DisableAllViews() {
    Deactivate(playView);
    DisableAllViewsExceptPlayView();
}

void CameraViewMover::DisableAllViewsExceptPlayView() {
    Deactivate(gameOverView);
    Deactivate(levelCompleteView);
    Deactivate(settingsView);
    Deactivate(infoView);
}

void CameraViewMover::TryToShowInterstitialAd() {
    const GameManager* game = GameManager::gm;
    if (!game || game->newBallsCount <= MIN_BALLS_FOR_AD) return;
    GetScene().Timers().After(OwnerId(), AD_DELAY, [] {
        if (Ads::ads && Ads::ads->IsAdLoaded()) Ads::ads->ShowAd();
    });
}

// One move of the camera's local position inside a sequence: the sequence runs in-out sine over the
// slide's time and the move keeps its own out-quad curve. The completion hears whether no other slide
// has started since this one.
void CameraViewMover::Slide(Vec3 target, GameObject* heading, bool besideView,
                            std::function<void(bool latest)> onComplete) {
    if (heading != playView && PauseMenu::pm) PauseMenu::pm->LeaveGame();
    GameObject& c = cam->Object();
    const std::uint64_t serial = ++slideSerial_;
    slideTarget_ = heading;
    sideSlideIsLatest_ = besideView;
    SequenceHandle slide = GetScene().Tweens().NewSequence(OwnerId());
    slide.Append(TweenFloat3(
        [&c] { const Vec3 p = c.LocalPosition(); return std::array<float, 3>{p.x, p.y, p.z}; },
        [&c](const std::array<float, 3>& v) { c.SetLocalPosition({v[0], v[1], v[2]}); },
        {target.x, target.y, target.z}, GameData::ReduceMotion() ? REDUCED_SLIDE_DURATION : SLIDE_DURATION));
    slide.SetEase(Ease::InOutSine);
    if (onComplete)
        slide.OnComplete([this, serial, done = std::move(onComplete)] { done(serial == slideSerial_); });
    slide.Play();
}

// The view the latest slide heads to stays on, whichever earlier slide ends now.
void CameraViewMover::Deactivate(GameObject* view) const {
    if (view && view != slideTarget_) view->SetActive(false);
}

}  // namespace cr
