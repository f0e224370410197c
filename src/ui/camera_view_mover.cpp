#include "ui/camera_view_mover.h"

#include <array>
#include <utility>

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
    const Vec3 from = view == mainMenuView ? mainMenuPos : view->localPosition;
    const Vec3 target{from.x, from.y, cam->Object().localPosition.z};
    std::function<void()> done;
    if (view == mainMenuView) done = [this] { DisableAllViews(); };
    else if (view == playView) done = [this] { DisableAllViewsExceptPlayView(); };
    Slide(target, view, std::move(done));
}

void CameraViewMover::ShowMainMenuOnTheLeft(GameObject* view) {
    const Camera* main = GetScene().MainCamera();
    if (!view || !mainMenuView || !cam || !main) return;
    const float w = MenuView::ViewWidth(*main);
    const Vec3 at = view->Position();
    mainMenuView->SetPosition({at.x - w, at.y, mainMenuPos.z});
    const Vec3 spot = mainMenuView->localPosition;
    const std::uint64_t serial = slideSerial_ + 1;
    Slide({spot.x, spot.y, cam->Object().localPosition.z}, mainMenuView, [this, serial] {
        if (serial == slideSerial_) {
            ResetMainMenuPos();
            return;
        }
        // A later slide has the camera now. Another side slide will finish the job itself; any other
        // leaves the menu where it would be and tidies up without touching the camera.
        if (sideSlideIsLatest_) return;
        if (mainMenuView) mainMenuView->SetPosition(mainMenuPos);
        DisableAllViews();
    });
    sideSlideIsLatest_ = true;
}

void CameraViewMover::ResetMainMenuPos() {
    if (mainMenuView) mainMenuView->SetPosition(mainMenuPos);
    if (cam) {
        GameObject& c = cam->Object();
        c.localPosition = {mainMenuPos.x, mainMenuPos.y, c.localPosition.z};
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
// slide's time and the move keeps its own out-quad curve.
void CameraViewMover::Slide(Vec3 target, GameObject* heading, std::function<void()> onComplete) {
    GameObject& c = cam->Object();
    ++slideSerial_;
    slideTarget_ = heading;
    sideSlideIsLatest_ = false;
    SequenceHandle slide = GetScene().Tweens().NewSequence(OwnerId());
    slide.Append(TweenFloat3(
        [&c] { return std::array<float, 3>{c.localPosition.x, c.localPosition.y, c.localPosition.z}; },
        [&c](const std::array<float, 3>& v) { c.localPosition = {v[0], v[1], v[2]}; },
        {target.x, target.y, target.z}, SLIDE_DURATION));
    slide.SetEase(Ease::InOutSine);
    if (onComplete) slide.OnComplete(std::move(onComplete));
    slide.Play();
}

// The view the latest slide heads to stays on, whichever earlier slide ends now.
void CameraViewMover::Deactivate(GameObject* view) const {
    if (view && view != slideTarget_) view->SetActive(false);
}

}  // namespace cr
