#pragma once
// A real game scene on the engine for the controller's scenario tests: saved data, the ring, the
// controller, the emitter, the sound pool and analytics, with recording stand-ins for the result views,
// the end effects and the hand hint. The level file is written to a temporary file for each scene.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "balls/emitter.h"
#include "fx/audio_controller.h"
#include "fx/game_over_effect.h"
#include "fx/level_completed_effect.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/store/prefs_store.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "ring/gyro.h"
#include "scene/ball_art.h"
#include "scene/ring_art.h"
#include "services/brisko_analytics.h"
#include "ui/camera_view_mover.h"
#include "ui/hint.h"

namespace cr::testing {

// What the stand-ins saw, with the game time of each call.
struct Journal {
    struct Entry {
        std::string what;
        double time;
    };
    std::vector<Entry> entries;
    // Where each effect copy stood (position, rotation) when it was run.
    std::vector<std::pair<Vec3, float>> effectPlaces;

    void Add(std::string what, double time) { entries.push_back({std::move(what), time}); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.what);
        return out;
    }
    // Time of the first entry with that name; -1 when there is none.
    double TimeOf(const std::string& what) const {
        for (const auto& e : entries)
            if (e.what == what) return e.time;
        return -1;
    }
};

class RecordingViewMover final : public CameraViewMover {
public:
    explicit RecordingViewMover(Journal& j) : j_(j) {}
    void ShowLevelCompleteView() override { j_.Add("ShowLevelCompleteView", GetScene().GetTime().time); }
    void ShowGameOverView() override { j_.Add("ShowGameOverView", GetScene().GetTime().time); }

private:
    Journal& j_;
};

class RecordingLevelCompletedEffect final : public LevelCompletedEffect {
public:
    explicit RecordingLevelCompletedEffect(Journal& j) : j_(j) {}
    void RunEffect() override {
        j_.Add("RunEffect", GetScene().GetTime().time);
        j_.effectPlaces.push_back({Object().Position(), Object().Rotation()});
    }

private:
    Journal& j_;
};

class RecordingGameOverEffect final : public GameOverEffect {
public:
    explicit RecordingGameOverEffect(Journal& j) : j_(j) {}
    void RunAfterWave() override {
        j_.Add("RunAfterWave", GetScene().GetTime().time);
        j_.effectPlaces.push_back({Object().Position(), Object().Rotation()});
    }
    void RunInitialBlast() override { j_.Add("RunInitialBlast", GetScene().GetTime().time); }

private:
    Journal& j_;
};

class RecordingHint final : public Hint {
public:
    void Show() override { ++shown; }
    int shown = 0;
};

// A level file in a temporary file of its own, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& text) {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("chromaring_game_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".json");
        std::ofstream(path_) << text;
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One level with four arcs of three segments each over the whole ring, colours 0..3 of the palette and
// one random-ball pattern.
inline std::string FourArcLevel(const std::string& goal, int goalScore, const std::string& extra = "") {
    return R"({"GOAL_TYPE":")" + goal + R"(","GOAL_SCORE":)" + std::to_string(goalScore) +
           R"(,"COLOR_SET":[0,1,2,3],"ARCS":[)"
           R"({"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[3,4,5]},)"
           R"({"COLOR_TYPE":"TYPE_3","SUB_ARCS":[6,7,8]},{"COLOR_TYPE":"TYPE_4","SUB_ARCS":[9,10,11]}],)"
           R"("EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}])" +
           extra + "}";
}

inline std::string LevelFile(const std::vector<std::string>& levels) {
    std::string out = "[";
    for (std::size_t i = 0; i < levels.size(); ++i) out += (i ? "," : "") + levels[i];
    return out + "]";
}

// A store whose storage a test can keep and hand to the next start, as a device keeps its saves.
inline std::unique_ptr<PrefsStore> StoreWith(PrefMap saved) {
    return std::make_unique<PrefsStore>(std::make_unique<MemoryPrefsStorage>(std::move(saved)));
}
inline PrefMap SavedValues(PrefsStore& store) { return static_cast<MemoryPrefsStorage&>(store.Storage()).saved; }

struct GameOptions {
    bool effectTemplates = true;
    bool debugKeys = true;
};

// Creation order as in the game: saved data and the ring before the controller.
class TestGame {
public:
    explicit TestGame(const std::string& levelFileText, PrefMap saved = {}, GameOptions options = {})
        : levels_(levelFileText), prefs(StoreWith(std::move(saved))) {
        resources_.Override("levels", levels_.Path());
        Services& services = scene.GetServices();
        services.resources = &resources_;
        services.prefs = prefs.get();
        services.audio = &audio;

        scene::RegisterBallTemplates(scene);
        if (options.effectTemplates) {
            scene.RegisterTemplate("LevelCompletedEffect", [this](Scene& s) -> GameObject& {
                GameObject& o = s.CreateObject("LevelCompletedEffect");
                o.AddComponent<RecordingLevelCompletedEffect>(journal);
                return o;
            });
            scene.RegisterTemplate("GameOverEffect", [this](Scene& s) -> GameObject& {
                GameObject& o = s.CreateObject("GameOverEffect");
                o.AddComponent<RecordingGameOverEffect>(journal);
                return o;
            });
        }

        data = &scene.CreateObject("GameData").AddComponent<GameData>();
        scene::BuildRing(scene);
        GameObject& hintObject = scene.CreateObject("Hint");
        hint = &hintObject.AddComponent<RecordingHint>();
        gm = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        gm->hint = hint;
        gm->debugKeys = options.debugKeys;
        emitter = &scene.CreateObject("Emitter").AddComponent<Emitter>();

        GameObject& sound = scene.CreateObject("Sound");
        GameObject& source = scene.CreateObject("Audio Source", &sound);
        AudioSource& org = source.AddComponent<AudioSource>();
        ac = &sound.AddComponent<AudioController>();
        ac->orgAS = &org;
        for (auto [field, name] : {std::pair{&ac->multiplierUp, "multiplierUp"}, {&ac->gameOver, "gameOver"},
                                   {&ac->levelComplete, "levelComplete"}, {&ac->hit, "hit"}}) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = name;
            *field = clip;
        }
        analytics = &scene.CreateObject("Analytics").AddComponent<BriskoAnalytics>();
        views = &scene.CreateObject("Views").AddComponent<RecordingViewMover>(journal);
        scene.AwakePending();
        gyro = Gyro::g;
    }

    void Frame(const InputState& input = {}) { scene.Frame(1.0f / 60.0f, input); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void PressKeys(std::initializer_list<Key> keys) {
        InputState in;
        for (Key k : keys) in.PressKey(k);
        Frame(in);
    }
    double Now() const { return scene.GetTime().time; }
    std::vector<std::string> ClipsPlayed() const {
        std::vector<std::string> out;
        for (const auto& r : audio.requests) out.push_back(r.clip);
        return out;
    }
    // Dead-zone hits damage every coloured arc; repeated until the controller ends the game.
    void KillRing() {
        for (int i = 0; i < 100 && gm->isPlaying; ++i) gm->TakeHit(ColorType::DEAD_ZONE, 30);
    }

private:
    TempFile levels_;
    Resources resources_;

public:
    std::unique_ptr<PrefsStore> prefs;
    RecordingAudio audio;
    Journal journal;
    Scene scene;  // after everything it points at, so it goes first
    GameData* data = nullptr;
    Gyro* gyro = nullptr;
    RecordingHint* hint = nullptr;
    GameManager* gm = nullptr;
    Emitter* emitter = nullptr;
    AudioController* ac = nullptr;
    BriskoAnalytics* analytics = nullptr;
    RecordingViewMover* views = nullptr;
};

}  // namespace cr::testing
