#include "scene/view_table.h"

#include <array>
#include <cmath>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "ui/info.h"
#include "ui/main_menu.h"
#include "ui/pause_menu.h"
#include "ui/settings.h"

namespace cr::scene {
namespace {

// "play" starts a game as the play button does, so the screen shows a game in progress.
void OpenPlay(CameraViewMover& views) {
    MainMenu* menu = views.mainMenuView ? views.mainMenuView->GetComponentHereOrFirstChild<MainMenu>() : nullptr;
    if (menu) menu->StartNewGame();
}

// "pause": a game started as by "play", paused at once.
void OpenPause(CameraViewMover& views) {
    OpenPlay(views);
    if (PauseMenu::pm) PauseMenu::pm->Pause();
}

// "licenses": the info screen, then its licences button.
void OpenLicenses(CameraViewMover& views) {
    views.ShowInfoView();
    if (Info* info = views.infoView ? views.infoView->GetComponentHereOrFirstChild<Info>() : nullptr)
        info->ShowLicenses();
}

// "consent": the settings screen, then its ads privacy button.
void OpenConsent(CameraViewMover& views) {
    views.ShowSettingsView();
    if (Settings* settings = views.settingsView ? views.settingsView->GetComponentHereOrFirstChild<Settings>() : nullptr)
        settings->ShowAdsPrivacySettinngs();
}

constexpr std::array VIEWS{
    NamedView{"menu", &CameraViewMover::mainMenuView, [](CameraViewMover& v) { v.ShowMainMenu(); }},
    NamedView{"play", &CameraViewMover::playView, OpenPlay},
    NamedView{"pause", &CameraViewMover::pauseView, OpenPause, true},
    NamedView{"gameover", &CameraViewMover::gameOverView, [](CameraViewMover& v) { v.ShowGameOverView(); }},
    NamedView{"complete", &CameraViewMover::levelCompleteView,
              [](CameraViewMover& v) { v.ShowLevelCompleteView(); }},
    NamedView{"settings", &CameraViewMover::settingsView, [](CameraViewMover& v) { v.ShowSettingsView(); }},
    NamedView{"info", &CameraViewMover::infoView, [](CameraViewMover& v) { v.ShowInfoView(); }},
    NamedView{"licenses", &CameraViewMover::licensesView, OpenLicenses, true},
    NamedView{"consent", &CameraViewMover::consentView, OpenConsent, true},
};

}  // namespace

std::span<const NamedView> NamedViews() { return VIEWS; }

const NamedView* FindView(std::string_view name) {
    for (const NamedView& v : VIEWS)
        if (v.name == name) return &v;
    return nullptr;
}

std::string ViewNames() {
    std::string names;
    for (const NamedView& v : VIEWS) {
        if (!names.empty()) names += ", ";
        names += v.name;
    }
    return names;
}

std::string ShownView(const Scene& scene) {
    const CameraViewMover* views = CameraViewMover::cvm;
    const Camera* cam = scene.MainCamera();
    if (!views || !cam) return {};
    const Vec3 at = cam->Object().Position();
    const NamedView* best = nullptr;
    float bestDistance = 0;
    for (const NamedView& entry : VIEWS) {
        const GameObject* view = views->*entry.view;
        if (entry.overlay || !view || !view->ActiveInHierarchy()) continue;
        const Vec3 p = view->Position();
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        if (!best || d < bestDistance) {
            best = &entry;
            bestDistance = d;
        }
    }
    if (!best) return {};
    // An overlay under the camera itself (the consent form) stands over whichever view is shown.
    const GameObject& under = *(views->*best->view);
    for (const NamedView& entry : VIEWS) {
        const GameObject* over = views->*entry.view;
        if (entry.overlay && over && over->ActiveInHierarchy() &&
            (under.IsAncestorOf(*over) || cam->Object().IsAncestorOf(*over)))
            return std::string(entry.name);
    }
    return std::string(best->name);
}

}  // namespace cr::scene
