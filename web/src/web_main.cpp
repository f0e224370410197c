// The game in the browser: the page's front end to the same Session the desktop runs. The page's address
// gives the options the command line gives on the desktop (?autoplay=1&seed=1 is --autoplay --seed 1); the
// frames come from requestAnimationFrame instead of a loop, and a few read-only hooks let the page (and its
// tests) see what the game is doing: window.chromaring.summary() has the keys of --summary.

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/session.h"
#include "platform/draw/draw_list.h"
#include "platform/draw/draw_list_json.h"
#include "console_analytics.h"
#include "game/des_encryption.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/secure_prefs.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/store/crypto.h"
#include "platform/web/local_storage_prefs.h"
#include "platform/web/web_backend.h"
#include "ring/touch_control.h"
#include "ui/button_focus.h"
#include "ui/pause_menu.h"
#include "services/brisko_analytics.h"
#include "services/service_host.h"
#include "services/service_settings.h"
#include "page_options.h"

namespace cr::webapp {
namespace {

// clang-format off
EM_JS(void, cr_web_log, (const char* line), {
    console.log("chromaring: " + UTF8ToString(line));
});

// A start that fails is the page's to show; it is also the one thing said as a console error.
EM_JS(void, cr_web_fail, (const char* why), {
    var text = UTF8ToString(why);
    console.error("chromaring: " + text);
    if (Module.crShowFailure) Module.crShowFailure(text);
});

EM_JS(char*, cr_web_query, (), {
    var text = window.location.search;
    if (text.charAt(0) === "?") text = text.substring(1);
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});
// The browser's (and so the system's) wish for less motion.
EM_JS(int, cr_web_prefers_reduced_motion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
// The game is on the canvas: the page drops its loading line and shows it.
EM_JS(void, cr_web_started, (), {
    if (Module.crStarted) Module.crStarted();
});
// clang-format on

// Without ?seed= every visit plays differently: four bytes from the browser's random source (the page's
// clock starts near zero at every load, so it would repeat itself).
std::uint32_t FreshSeed() {
    const auto bytes = crypto::RandomBytes(4);
    if (!bytes) return static_cast<std::uint32_t>(std::fmod(emscripten_get_now() * 1000.0, 4294967296.0));
    std::uint32_t seed = 0;
    for (std::uint8_t b : *bytes.value) seed = seed << 8 | b;
    return seed;
}

// Milliseconds within which a start task may begin another piece of work: with the piece it then
// finishes, a phone four times slower than this machine (as Lighthouse's is) mostly stays under the
// 50 ms of a long task.
constexpr double TASK_BUDGET_MS = 4;

}  // namespace

class WebApp {
public:
    // Reads the options and starts getting ready; the rest of the start runs as tasks of its own (below),
    // and the frames begin when it is done. False, said on the page, when the options cannot be used.
    // `adaptiveResolution`: draw fewer pixels when frames come late (the address's ?resolution=full: never).
    bool Start(const std::vector<std::string>& args, bool adaptiveResolution);

    std::string Summary() const;
    std::string State() const;
    std::string DrawList() const;
    std::string Locate(const std::string& objectName) const;

private:
    // The start, one step a task: a phone's page that holds its thread for long stops answering (and
    // Lighthouse counts every task past 50 ms against it). Each step takes a few milliseconds here.
    enum class StartStep { OpenCanvas, BuildScene, SceneSteps, Warm, Done };
    static void OnStartTask(void* user);
    // Runs the next step; false when the start failed (said on the page).
    bool NextStartStep();
    bool OpenCanvas(std::string& error);
    bool BuildScene(std::string& error);
    void AttachAnalytics();
    static EM_BOOL OnAnimationFrame(double time, void* user);
    bool Step();
    // What the page's tests follow and the back gesture needs: the view shown after each frame.
    void NoteShownView();

    web::WebBackend backend_;
    std::unique_ptr<app::Session> session_;
    std::unique_ptr<ConsoleAnalytics> analytics_;
    InputState input_;
    app::ParseResult parsed_;
    StartStep startStep_ = StartStep::OpenCanvas;
    cr::DrawList warmList_;  // the scene as it stands before its first frame, while its art is uploaded
    bool shown_ = false;  // the first frame is drawn and the page shows the canvas
    bool stopped_ = false;
    bool adaptiveResolution_ = true;
    std::vector<std::string> viewsSeen_;  // each view the camera settled on, in order (for the page's tests)
};

bool WebApp::Start(const std::vector<std::string>& args, bool adaptiveResolution) {
    adaptiveResolution_ = adaptiveResolution;
    parsed_ = app::ParseOptions(args);
    if (!parsed_.error.empty()) {
        cr_web_fail(parsed_.error.c_str());
        return false;
    }
    emscripten_set_timeout(OnStartTask, 0, this);
    return true;
}

void WebApp::OnStartTask(void* user) {
    auto* app = static_cast<WebApp*>(user);
    try {
        if (!app->NextStartStep()) return;
    } catch (const std::exception& e) {
        cr_web_fail((std::string("the game cannot start: ") + e.what()).c_str());
        return;
    } catch (...) {
        cr_web_fail("the game cannot start: an unknown error");
        return;
    }
    if (app->startStep_ == StartStep::Done) emscripten_request_animation_frame_loop(OnAnimationFrame, app);
    else emscripten_set_timeout(OnStartTask, 0, app);
}

bool WebApp::NextStartStep() {
    std::string error;
    switch (startStep_) {
        case StartStep::OpenCanvas:
            if (!OpenCanvas(error)) break;
            startStep_ = StartStep::BuildScene;
            return true;
        case StartStep::BuildScene:
            if (!BuildScene(error)) break;
            startStep_ = StartStep::SceneSteps;
            return true;
        case StartStep::SceneSteps: {
            // As many of the scene's short steps as fit in one task.
            const double until = emscripten_get_now() + TASK_BUDGET_MS;
            bool failed = false;
            do {
                failed = !session_->NextStartStep(error);
            } while (!failed && !session_->Started() && emscripten_get_now() < until);
            if (failed) break;
            if (session_->Started()) {
                AttachAnalytics();
                startStep_ = StartStep::Warm;
            }
            return true;
        }
        case StartStep::Warm:
            // The pictures and texts the first frame shows, a few at a time, so that frame is a plain one.
            if (warmList_.items.empty()) BuildDrawList(session_->GetScene(), warmList_);
            if (backend_.Prepare(warmList_, TASK_BUDGET_MS)) {
                warmList_ = {};
                startStep_ = StartStep::Done;
            }
            return true;
        case StartStep::Done: return true;
    }
    cr_web_fail(error.c_str());
    return false;
}

bool WebApp::OpenCanvas(std::string& error) {
    backend_.SetAdaptiveResolution(adaptiveResolution_);
    return backend_.Init(BackendSettings{}, error);
}

bool WebApp::BuildScene(std::string& error) {
    const std::uint32_t seed = parsed_.options.seed ? *parsed_.options.seed : FreshSeed();
    // A person plays the page unless the built-in player does.
    const bool live = !parsed_.options.autoplay;
    session_ = std::make_unique<app::Session>(
        backend_, app::SessionSettings{
                      .options = std::move(parsed_.options),
                      .prefsStorage = std::make_unique<web::LocalStoragePrefs>(),
                      // The assets are packed into the page's data file and mounted at /assets.
                      .assetsRoot = CHROMARING_SOURCE_ASSETS,
                      .dataDir = "/data",  // in memory: the browser keeps nothing there
                      .seed = seed,
                      .prefersReducedMotion = cr_web_prefers_reduced_motion() != 0,
                      .firstLevelDemo = live,
                  });
    return session_->StartInSteps(error);
}

void WebApp::AttachAnalytics() {
    // Events the desktop keeps in analytics.jsonl go to the console; a "none" sink stays silent.
    if (ServiceHost::host && BriskoAnalytics::instance &&
        ServiceHost::host->Settings().analyticsSink == AnalyticsSinkKind::File) {
        analytics_ = std::make_unique<ConsoleAnalytics>(ServiceHost::host->Clock());
        BriskoAnalytics::instance->service = analytics_.get();
    }
}

EM_BOOL WebApp::OnAnimationFrame(double, void* user) {
    auto* app = static_cast<WebApp*>(user);
    try {
        return app->Step() ? EM_TRUE : EM_FALSE;
    } catch (const std::exception& e) {
        cr_web_fail((std::string("the game stopped: ") + e.what()).c_str());
    } catch (...) {
        cr_web_fail("the game stopped on an unknown error");
    }
    app->stopped_ = true;
    return EM_FALSE;
}

bool WebApp::Step() {
    // Hidden tabs get no animation frames in most browsers; where one comes anyway, nothing moves.
    if (stopped_) return false;
    if (!shown_) {
        shown_ = true;
        cr_web_started();
    }
    if (backend_.InBackground()) return true;
    float dt = 0;
    const bool more = backend_.Frame(input_, dt) && session_->Step(input_, dt);
    NoteShownView();
    if (!more) {
        // The page runs without a frame limit: only the balance probe ends its run.
        log::Line("stopped after " + std::to_string(session_->GamesEnded()) + " games, as the address asked");
        stopped_ = true;
    }
    return more;
}

void WebApp::NoteShownView() {
    const std::string view = session_->ShownView();
    if (!view.empty() && (viewsSeen_.empty() || viewsSeen_.back() != view)) viewsSeen_.push_back(view);
    backend_.TrapBack(!view.empty() && view != "menu");
}

std::string WebApp::Summary() const { return session_ ? session_->Summary().dump() : "null"; }

std::string WebApp::DrawList() const { return session_ ? DrawListJson(session_->LastDrawList()).dump() : "null"; }

std::string WebApp::State() const {
    nlohmann::json s = nlohmann::json::object();
    s["view"] = session_ ? session_->ShownView() : std::string();
    s["views_seen"] = viewsSeen_;
    const GameManager* gm = GameManager::gm;
    s["playing"] = gm && gm->isPlaying;
    s["paused"] = PauseMenu::pm && PauseMenu::pm->IsPaused();
    s["game_over"] = gm && gm->isGameOver;
    s["level_index"] = gm && gm->levelManager ? gm->levelManager->level : 0;
    const TouchControl* tc = TouchControl::tc;
    s["ring_angle"] = tc ? tc->Object().Rotation() : 0.0f;
    s["touching"] = tc && tc->isTouching;
    // The button the keyboard or pad would press, while its ring shows.
    const ButtonFocus* focus = ButtonFocus::bf;
    s["focus"] = focus && focus->Shown() ? focus->Focused()->Object().Name() : std::string();
    s["sound_on"] = GameData::gd && GameData::gd->isSoundOn;
    s["reduce_motion"] = GameData::gd && GameData::gd->isReduceMotionOn;
    s["drag_sensitivity"] = GameData::gd ? GameData::gd->dragSensitivity : GameData::DEFAULT_SENSITIVITY;
    s["game_speed"] = GameData::gd ? GameData::gd->gameSpeed : GameData::DEFAULT_GAME_SPEED;
    s["screen"] = {{"width", backend_.ScreenWidth()}, {"height", backend_.ScreenHeight()}};
    const web::ResolutionGovernor& r = backend_.Resolution();
    s["resolution"] = {{"adaptive", backend_.AdaptiveResolution()},
                       {"scale", backend_.AdaptiveResolution() ? r.Scale() : 1.0},
                       {"width", backend_.BufferWidth()},
                       {"height", backend_.BufferHeight()},
                       {"holding_60", r.Holding()},
                       {"settled", r.Settled()},
                       {"steps", r.Steps()}};
    s["hidden"] = backend_.InBackground();
    s["frames"] = session_ ? session_->Frames() : 0;
    s["game_seconds"] = session_ ? session_->GetScene().GetTime().time : 0.0;
    s["sounds_played"] = backend_.Sound().Played();
    s["sound_buffers"] = backend_.Sound().BuffersQueued();
    s["pages_opened"] = backend_.Pages().opened;
    s["last_page"] = backend_.Pages().lastUrl;
    s["analytics_sent"] = analytics_ ? analytics_->Sent() : 0;
    s["stopped"] = stopped_;
    return s.dump();
}

std::string WebApp::Locate(const std::string& objectName) const {
    if (!session_) return "null";
    const Scene& scene = session_->GetScene();
    const GameObject* o = scene.Find(objectName);
    const Camera* cam = scene.MainCamera();
    if (!o || !cam || !o->ActiveInHierarchy()) return "null";
    const Vec2 client = backend_.ToClient(cam->WorldToScreen(o->Position()));
    return nlohmann::json{{"x", client.x}, {"y", client.y}}.dump();
}

}  // namespace cr::webapp

namespace {

std::unique_ptr<cr::webapp::WebApp> g_app;  // lives as long as the page
std::string g_answer;                       // the text the last hook returned; valid until the next call

const char* Answer(std::string text) {
    g_answer = std::move(text);
    return g_answer.c_str();
}

}  // namespace

// ---- hooks the page reads (window.chromaring wraps them)
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* chromaring_summary() { return Answer(g_app ? g_app->Summary() : "null"); }
EMSCRIPTEN_KEEPALIVE const char* chromaring_state() { return Answer(g_app ? g_app->State() : "null"); }
EMSCRIPTEN_KEEPALIVE const char* chromaring_draw_list() { return Answer(g_app ? g_app->DrawList() : "null"); }
EMSCRIPTEN_KEEPALIVE const char* chromaring_locate(const char* name) {
    return Answer(g_app ? g_app->Locate(name) : "null");
}

// The saved level record's cipher with this build's password, so the page can show that a record from
// the desktop reads here and one from here reads there. `ivHex` empty: a fresh random vector.
EMSCRIPTEN_KEEPALIVE const char* chromaring_record_encrypt(const char* plain, const char* ivHex) {
    const cr::DESEncryption cipher;
    try {
        const std::string iv = ivHex;
        if (iv.empty()) return Answer(cipher.Encrypt(plain, cr::SecurePrefs::PassText()));
        const auto bytes = cr::crypto::HexDecode(iv);
        if (!bytes || bytes.value->size() != cr::DESEncryption::IV_SIZE) return Answer("");
        cr::DESEncryption::IV v{};
        std::copy(bytes.value->begin(), bytes.value->end(), v.begin());
        return Answer(cipher.Encrypt(plain, cr::SecurePrefs::PassText(), v));
    } catch (const std::exception& e) {
        cr::log::Line(std::string("record not encrypted: ") + e.what());
        return Answer("");
    }
}

EMSCRIPTEN_KEEPALIVE const char* chromaring_record_decrypt(const char* stored) {
    std::string plain;
    const bool ok = cr::DESEncryption{}.TryDecrypt(stored, cr::SecurePrefs::PassText(), plain);
    return Answer(nlohmann::json{{"ok", ok}, {"plain", plain}}.dump(-1, ' ', false,
                                                                   nlohmann::json::error_handler_t::replace));
}

// The preference key the record is stored under (the digest of its name).
EMSCRIPTEN_KEEPALIVE const char* chromaring_record_key() {
    return Answer(cr::SecurePrefs::GenerateMD5(cr::GameData::SECURE_DATA));
}

}  // extern "C"

int main() {
    cr::log::SetSink([](std::string_view line) { cr::webapp::cr_web_log(std::string(line).c_str()); });
    cr::log::SetStdOutSink([](std::string_view line) { cr::webapp::cr_web_log(std::string(line).c_str()); });
    char* query = cr::webapp::cr_web_query();
    const std::string text = query ? query : "";
    std::free(query);
    g_app = std::make_unique<cr::webapp::WebApp>();
    if (!g_app->Start(cr::webapp::ArgumentsOfQuery(text), !cr::webapp::FullResolutionAsked(text))) return 1;
    // The page keeps running after main returns; the frames come from the browser.
    return 0;
}
