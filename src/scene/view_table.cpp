#include "scene/view_table.h"

#include <array>
#include <cmath>

#include "game/best_scores.h"
#include "game/game_manager.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene.h"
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

// The result screens opened by name show a game that has just ended on the current level, with numbers
// a real game could end on (a loss at three fifths of the goal, a win just past it); the level's kept
// best is read as it is and nothing is saved. The score is put back once the screen has taken it, so a
// game started from there begins at 0 as any other.
void OpenResult(CameraViewMover& views, bool completed) {
    GameManager* game = GameManager::gm;
    if (!game || !game->level) return;
    const Level& level = *game->level;
    GameResult r{.levelNum = level.levelNum, .completed = completed, .goal = level.goal, .goalScore = level.goalScore};
    if (level.goal == GoalType::FILL_HEALTH) {
        r.score = completed ? 260 : 140;
        r.ringHealth = completed ? 100 : 60;
    } else if (level.goalScore > 0) {
        r.score = completed ? level.goalScore + 30 : level.goalScore * 3 / 5 / 10 * 10;
    } else {
        r.score = 420;
    }
    r.previousBest = BestScores(views.GetScene().GetServices().prefs).Best(r.levelNum);
    r.newBest = r.score > r.previousBest;
    r.best = r.newBest ? r.score : r.previousBest;
    game->lastResult = r;
    const int score = game->Score;
    game->Score = r.score;
    if (completed) views.ShowLevelCompleteView();
    else views.ShowGameOverView();
    game->Score = score;
}

// "settings-play": the settings screen turned to its second page, the play settings.
void OpenSettingsPlay(CameraViewMover& views) {
    views.ShowSettingsView();
    if (Settings* screen = views.settingsView ? views.settingsView->GetComponent<Settings>() : nullptr)
        screen->ShowPage(1);
}

constexpr std::array VIEWS{
    NamedView{"menu", &CameraViewMover::mainMenuView, [](CameraViewMover& v) { v.ShowMainMenu(); }},
    NamedView{"play", &CameraViewMover::playView, OpenPlay},
    NamedView{"pause", &CameraViewMover::pauseView, OpenPause, true},
    NamedView{"gameover", &CameraViewMover::gameOverView, [](CameraViewMover& v) { OpenResult(v, false); }},
    NamedView{"complete", &CameraViewMover::levelCompleteView, [](CameraViewMover& v) { OpenResult(v, true); }},
    NamedView{"settings", &CameraViewMover::settingsView, [](CameraViewMover& v) { v.ShowSettingsView(); }},
    NamedView{"info", &CameraViewMover::infoView, [](CameraViewMover& v) { v.ShowInfoView(); }},
    // After "settings", so the distance test above finds "settings" first (ShownView tells the pages apart).
    NamedView{"settings-play", &CameraViewMover::settingsView, OpenSettingsPlay},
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
    const GameObject& under = *(views->*best->view);
    // The settings screen's second page has a name of its own.
    if (best->view == &CameraViewMover::settingsView)
        if (const Settings* screen = under.GetComponent<Settings>(); screen && screen->Page() == 1) return "settings-play";
    for (const NamedView& entry : VIEWS) {
        const GameObject* over = views->*entry.view;
        if (entry.overlay && over && over->ActiveInHierarchy() && under.IsAncestorOf(*over))
            return std::string(entry.name);
    }
    return std::string(best->name);
}

}  // namespace cr::scene
