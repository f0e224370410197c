#include "scene/game_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "balls/emitter.h"
#include "fx/camera_shaker.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/level_check.h"
#include "game/level_environment.h"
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

// What the steps of one build hand on to the later ones.
struct GameBuild {
    Scene& scene;
    SceneContext context;
    ScreenFit fit;
    GameObject* camObj = nullptr;
    GameObject* playView = nullptr;
    FirstLevelDemo* demo = nullptr;
    GameManager* gm = nullptr;
    nlohmann::json checkedLevels;  // what the level check parsed, handed to the controller
    ServiceSettings services;
    std::optional<InstalledServices> installed;
    HudObjects hud;
    RunStats* stats = nullptr;
    GameObject* audio = nullptr;
};

}  // namespace

std::unique_ptr<SceneRun> BuildGameScene(Scene& scene, const SceneContext& context, std::string& error) {
    return StartGameScene(scene, context)->Finish(error);
}

std::unique_ptr<SceneBuild> StartGameScene(Scene& scene, const SceneContext& context) {
    auto build = std::make_unique<SceneBuild>();
    SceneBuild& steps = *build;
    const auto b = std::make_shared<GameBuild>(GameBuild{.scene = scene, .context = context});

    // Every level is read once before the game starts, so a broken later level is reported now and
    // not when a player reaches it; nothing has been saved yet. A level a step.
    const auto check = std::make_shared<std::optional<LevelFileCheck>>();
    steps.Add([b, check](std::string& error) {
        Resources& resources = *b->scene.GetServices().resources;
        const auto levels = resources.LoadText("levels");
        if (!levels) {
            error = "cannot read the level file " + resources.PathOf("levels").string();
            return false;
        }
        const PaletteProbe probe;
        check->emplace(*levels, RefusalCheckSettings(FixedLevelEnvironment(probe.palette, probe.deadZone)));
        return true;
    });
    steps.AddRepeated([b, check](std::string& error, bool& again) {
        again = (*check)->Next();
        if (again) return true;
        const std::string problems = Refusal((*check)->Take());
        b->checkedLevels = (*check)->TakeLevels();
        check->reset();
        if (!problems.empty()) {
            Resources& resources = *b->scene.GetServices().resources;
            error = "the level file " + resources.PathOf("levels").string() + " cannot be used:\n" + problems;
            return false;
        }
        return true;
    });
    steps.Add([b](std::string&) {
        Scene& scene = b->scene;
        Texts::Load(*scene.GetServices().resources);

        // ---- the camera, framing the main menu; screen-wide things hang under it
        // At 9:16 the view is 10 units high and the ring (radius 1.5) fills a third of it; other shapes see
        // more (screen_fit.h), so nothing is cut off.
        b->fit = FitScreen(scene);
        b->camObj = &scene.CreateObject("Main Camera");
        Camera& cam = b->camObj->AddComponent<Camera>();
        cam.orthographicSize = b->fit.orthographicSize;
        cam.background = {0.035f, 0.04f, 0.085f, 1};
        b->camObj->AddComponent<CameraShaker>();

        // ---- creation order matters: saved data and the ring before the controller builds the first level
        scene.CreateObject("GameData").AddComponent<GameData>();
        b->playView = &scene.CreateObject("PlayView");
        return true;
    });
    steps.Add([b](std::string&) {
        // The demonstration steps first in every frame: the game it starts then takes its first step in that
        // same frame, as a game started by the play button does (buttons answer before any update).
        b->demo = &BuildFirstLevelDemo(b->scene, *b->playView, b->context.firstLevelDemo);
        return true;
    });
    steps.Add([b](std::string&) {
        AddRingHalo(b->scene, *b->playView);
        return true;
    });
    steps.Add([b](std::string&) {
        BuildRing(b->scene, b->playView);
        return true;
    });
    steps.Add([b](std::string&) {
        Scene& scene = b->scene;
        GameObject& gmObj = scene.CreateObject("GameManager");
        b->gm = &gmObj.AddComponent<GameManager>();
        b->gm->checkedLevels = std::move(b->checkedLevels);
        b->gm->debugKeys = b->context.debug;
        scene.CreateObject("Emitter").AddComponent<Emitter>();
        return true;
    });
    steps.Add([b](std::string&) {
        b->audio = &BuildSoundEffects(b->scene);
        return true;
    });
    steps.Add([b](std::string&) {
        BuildMusic(*b->audio, *b->scene.GetServices().resources);
        return true;
    });
    steps.Add([b](std::string&) {
        Scene& scene = b->scene;
        b->services = LoadServiceSettings(*scene.GetServices().resources);
        b->installed.emplace(InstallServices(
            scene, b->services,
            {.clock = b->context.headless ? LocalClockKind::Frame : LocalClockKind::System,
             .dataDir = b->context.dataDir}));
        BriskoAnalytics& analytics = scene.CreateObject("Analytics").AddComponent<BriskoAnalytics>();
        analytics.service = &b->installed->host.Analytics();
        return true;
    });
    steps.Add([b](std::string&) {
        b->hud = BuildHud(b->scene, *b->playView, b->context.debug, b->fit);
        b->gm->hint = b->hud.hint;
        return true;
    });
    AddViewSteps(
        steps,
        [b] {
            // The views above and below the play field stand far enough apart that a tall screen, which
            // sees more than 10 units, never shows a neighbour's edge.
            const float apart = std::max(12.0f, 2 * b->fit.orthographicSize + 2);
            return ViewsToBuild{.scene = &b->scene,
                                .camera = b->camObj,
                                .playView = b->playView,
                                .settings = {.cameraStart = {0, apart, -10},
                                             .mainMenu = {0, apart, 0},
                                             .gameOver = {0, -apart, 0},
                                             .settings = {0, apart, 0},
                                             .info = {0, apart, 0},
                                             .debug = b->context.debug,
                                             .privacyPolicyUrl = b->services.privacyPolicyUrl,
                                             .consent = b->installed->host.Consent()}};
        },
        [b](const ViewObjects&) {
            if (auto* views = b->camObj->GetComponent<CameraViewMover>()) views->demoView = b->demo->visuals;
        });
    steps.Add([b](std::string&) {
        Scene& scene = b->scene;
        RegisterBallTemplates(scene);
        RegisterEffectTemplates(scene, b->context.debug);
        AddBorderFlash(scene, *b->camObj, b->fit.viewWidth, b->fit.viewHeight, b->context.debug);

        b->stats = &scene.CreateObject("RunStats").AddComponent<RunStats>();
        if (b->context.debug) AddLevelReload(scene, *b->camObj, b->fit.viewHeight);
        AddFocusRing(scene);
        return true;
    });
    // Every component is created before the first frame, a component a step.
    steps.AddRepeated([b, &steps](std::string&, bool& again) {
        again = !b->scene.AwakeSome(1);
        if (!again) steps.run = std::make_unique<GameSceneRun>(b->scene, *b->stats, b->context.view);
        return true;
    });
    return build;
}

}  // namespace cr::scene
