#include "scene/game_scene.h"

#include <algorithm>
#include <cmath>

#include "balls/emitter.h"
#include "fx/camera_shaker.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "platform/camera.h"
#include "platform/renderers.h"
#include "scene/art.h"
#include "ring/gyro.h"
#include "scene/ball_art.h"
#include "scene/demo_layout.h"
#include "scene/effect_art.h"
#include "scene/focus_ring.h"
#include "scene/game_sound.h"
#include "scene/hud_layout.h"
#include "scene/level_reload.h"
#include "scene/ring_art.h"
#include "scene/run_stats.h"
#include "scene/screen_fit.h"
#include "scene/view_layout.h"
#include "services/brisko_analytics.h"
#include "services/service_host.h"
#include "services/service_settings.h"
#include "ui/camera_view_mover.h"
#include "ui/first_level_demo.h"
#include "ui/texts.h"

namespace cr::scene {
namespace {


class GameSceneRun final : public SceneRun {
public:
    GameSceneRun(Scene& scene, RunStats& stats, std::string view) : scene_(scene), stats_(stats), view_(std::move(view)) {}

    void BeforeFrame(InputState&) override {
        // The first frame has run every Start; then a screen asked for on the command line can open.
        if (++frames_ == 2 && !view_.empty()) OpenView(scene_, view_);
    }

    void FillSummary(nlohmann::json& s) const override {
        const GameManager* gm = GameManager::gm;
        s["levels_completed"] = stats_.levelsCompleted;
        s["games"] = stats_.games;
        s["games_lost"] = stats_.gamesLost;
        s["balls_created"] = stats_.ballsCreated + (gm ? gm->newBallsCount : 0);
        s["level_index"] = gm && gm->levelManager ? gm->levelManager->level : 0;
        s["run"] = GameData::gd ? GameData::gd->gameRun : 0;
        s["score"] = gm ? gm->Score : 0;
        s["state_hash"] = stats_.StateHash();
    }

private:
    Scene& scene_;
    RunStats& stats_;
    std::string view_;
    int frames_ = 0;
};

// The ring's default palette, for checking the level file before anything of the game exists.
struct PaletteProbe {
    std::vector<Color> palette;
    Color deadZone;
    PaletteProbe() {
        const Gyro probe;
        palette = probe.availableColors;
        deadZone = probe.deadZone;
    }
};

// A soft light around the band, behind the segments, so the ring reads as glowing on the dark field.
void AddRingHalo(Scene& scene, GameObject& playView) {
    constexpr float ppu = 60, inner = 1.0f, outer = 1.5f;
    auto img = art::PaintRound(260, ppu, [&](Vec2 p) {
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        const float outside = std::max(0.0f, r - outer), inside = std::max(0.0f, inner - r);
        const float a = 0.16f * std::exp(-outside * outside / 0.08f) * std::exp(-inside * inside / 0.03f);
        return Color{0.75f, 0.82f, 1.0f, a};
    });
    GameObject& halo = scene.CreateObject("RingHalo", &playView);
    SpriteRenderer& r = halo.AddComponent<SpriteRenderer>();
    r.sprite = Sprite::Whole(std::move(img), ppu, "ring halo");
    r.sortingOrder = -1;
}

}  // namespace

std::unique_ptr<SceneRun> BuildGameScene(Scene& scene, const SceneContext& context, std::string& error) {
    Resources& resources = *scene.GetServices().resources;

    // Every level is read once before the game starts, so a broken later level is reported now and
    // not when a player reaches it; nothing has been saved yet.
    const auto levels = resources.LoadText("levels");
    if (!levels) {
        error = "cannot read the level file " + resources.PathOf("levels").string();
        return nullptr;
    }
    const PaletteProbe probe;
    if (std::string problems = ValidateLevelFile(*levels, probe.palette, probe.deadZone); !problems.empty()) {
        error = "the level file " + resources.PathOf("levels").string() + " cannot be used:\n" + problems;
        return nullptr;
    }
    Texts::Load(resources);

    // ---- the camera, framing the main menu; screen-wide things hang under it
    // At 9:16 the view is 10 units high and the ring (radius 1.5) fills a third of it; other shapes see
    // more (screen_fit.h), so nothing is cut off.
    const ScreenFit fit = FitScreen(scene);
    GameObject& camObj = scene.CreateObject("Main Camera");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = fit.orthographicSize;
    cam.background = {0.035f, 0.04f, 0.085f, 1};
    camObj.AddComponent<CameraShaker>();
    const float viewH = fit.viewHeight;
    const float viewW = fit.viewWidth;

    // ---- creation order matters: saved data and the ring before the controller builds the first level
    scene.CreateObject("GameData").AddComponent<GameData>();
    GameObject& playView = scene.CreateObject("PlayView");
    // The demonstration steps first in every frame: the game it starts then takes its first step in that
    // same frame, as a game started by the play button does (buttons answer before any update).
    FirstLevelDemo& demo = BuildFirstLevelDemo(scene, playView, context.firstLevelDemo);
    AddRingHalo(scene, playView);
    BuildRing(scene, &playView);

    GameObject& gmObj = scene.CreateObject("GameManager");
    GameManager& gm = gmObj.AddComponent<GameManager>();
    gm.debugKeys = context.debug;
    scene.CreateObject("Emitter").AddComponent<Emitter>();

    BuildSound(scene, resources);

    const ServiceSettings services = LoadServiceSettings(resources);
    const InstalledServices installed =
        InstallServices(scene, services,
                        {.clock = context.headless ? LocalClockKind::Frame : LocalClockKind::System,
                         .dataDir = context.dataDir});
    BriskoAnalytics& analytics = scene.CreateObject("Analytics").AddComponent<BriskoAnalytics>();
    analytics.service = &installed.host.Analytics();

    const HudObjects hud = BuildHud(scene, playView, context.debug, fit);
    gm.hint = hud.hint;
    // The views above and below the play field stand far enough apart that a tall screen, which sees
    // more than 10 units, never shows a neighbour's edge.
    const float apart = std::max(12.0f, 2 * fit.orthographicSize + 2);
    BuildViews(scene, camObj, playView,
               {.cameraStart = {0, apart, -10},
                .mainMenu = {0, apart, 0},
                .gameOver = {0, -apart, 0},
                .settings = {0, apart, 0},
                .info = {0, apart, 0},
                .debug = context.debug,
                .privacyPolicyUrl = services.privacyPolicyUrl,
                .consent = installed.host.Consent()});
    if (auto* views = camObj.GetComponent<CameraViewMover>()) views->demoView = demo.visuals;

    RegisterBallTemplates(scene);
    RegisterEffectTemplates(scene, context.debug);
    AddBorderFlash(scene, camObj, viewW, viewH, context.debug);

    RunStats& stats = scene.CreateObject("RunStats").AddComponent<RunStats>();
    if (context.debug) AddLevelReload(scene, camObj, viewH);
    AddFocusRing(scene);
    scene.AwakePending();
    return std::make_unique<GameSceneRun>(scene, stats, context.view);
}

}  // namespace cr::scene
