#pragma once
// The one scene: it owns every object, runs the frame, and holds what every component shares
// (frame clock, input, the random source, tweens, timed sequences, templates and services).
//
// One frame: input is set -> components that have not started get Start -> pointer events reach
// buttons -> Update of every active component -> tweens and timed sequences step -> LateUpdate ->
// objects marked for removal are destroyed (with everything bound to them). Drawing follows, outside.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/bulk_stepper.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/store/prefs_store.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/services.h"
#include "platform/timers.h"
#include "platform/tween.h"

namespace cr {

class Camera;
class Button;

// The frame clock. Game time comes only from here.
struct Time {
    float deltaTime = 0;          // game seconds of this frame: capped, then times timeScale
    float timeScale = 1;          // the game speed assist: game time runs at this rate of real time
    double time = 0;              // game seconds since the scene started
    std::uint64_t frameCount = 0; // frames run so far
};

struct SceneSettings {
    int screenWidth = 1080;   // pixels
    int screenHeight = 1920;
    std::uint32_t seed = 1;
    // The part of the screen nothing covers (a notch, rounded corners, a gesture bar cut into the
    // rest): pixels, y from the top. Empty: the whole screen.
    Rect safeArea;
    // A long frame (the game was stopped in a debugger, the phone stalled) is cut to this: the game
    // jumps ahead no further. Balls fly even a cut frame in steps of 1/60 s, testing for the ring after
    // each, so a slow frame loses no catch.
    float maxDeltaTime = 1.0f / 3.0f;
    // The platform says its user prefers reduced motion (the browser's prefers-reduced-motion): the
    // reduce-motion setting starts on until the player changes it.
    bool prefersReducedMotion = false;
};

// Services the scene hands to components. Every pointer is always valid: the scene keeps local
// defaults until the app installs the backend's own.
struct Services {
    PrefsStore* prefs = nullptr;
    AudioOutput* audio = nullptr;
    UrlOpener* urls = nullptr;
    Resources* resources = nullptr;
};

class Scene {
public:
    using TemplateBuilder = std::function<GameObject&(Scene&)>;

    explicit Scene(SceneSettings settings = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // ---- objects
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Marks the object (and its children) for removal at the end of the frame.
    void Destroy(GameObject& object);
    // First object with that name, searching the whole hierarchy (slow; for set-up and tests).
    GameObject* Find(std::string_view name) const;
    std::size_t RootCount() const { return roots_.size(); }
    GameObject& Root(std::size_t i) const { return *roots_[i]; }
    // Runs Awake (then OnEnable where active) on components added since the last call, in the order added.
    void AwakePending();
    // The same for at most `count` of them (a start made in short steps); true once none is left.
    bool AwakeSome(std::size_t count);

    // ---- templates by name
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(std::string_view name) const;
    // A copy of the named template at a world position and rotation, created (Awake) at once.
    GameObject& Instantiate(std::string_view name, Vec3 position = {}, float rotation = 0);

    // ---- the frame
    void Frame(float rawDeltaTime, const InputState& input);
    // Same, with the fixed frame of the headless backend.
    void Frame(const InputState& input) { Frame(1.0f / 60.0f, input); }

    const Time& GetTime() const { return time_; }
    // From the next frame on, game time (every deltaTime, tween and timed sequence) runs at `scale`
    // (0 < scale <= 1) of the frames' real time.
    void SetTimeScale(float scale);
    const Input& GetInput() const { return input_; }
    Random& GetRandom() { return random_; }
    TweenManager& Tweens() { return tweens_; }
    TimerQueue& Timers() { return timers_; }
    Services& GetServices() { return services_; }
    const SceneSettings& Settings() const { return settings_; }

    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);
    // The safe part of the screen (see SceneSettings::safeArea), never empty and never outside it.
    Rect SafeArea() const;

    Camera* MainCamera() const { return mainCamera_; }
    void SetMainCamera(Camera* c) { mainCamera_ = c; }

    // ---- used by the engine's own parts
    void RegisterComponent(Component& c);
    void ForEachButton(const std::function<void(Button&)>& fn) const;
    std::size_t ComponentCount() const { return components_.size(); }
    // The one bulk stepper of the scene, if any; the scene keeps it until it is gone itself.
    BulkStepper* GetBulkStepper() const { return bulk_.get(); }
    void SetBulkStepper(std::unique_ptr<BulkStepper> stepper);
    // Sound sources get channels in creation order, so a scene always mixes the same way.
    int AllocateAudioChannel() { return nextAudioChannel_++; }

private:
    friend class GameObject;
    friend class Component;
    void RunStarts();
    static void StepAll(std::vector<Component*>& list, void (Component::*step)(), bool Component::*has,
                        BulkStepper* bulk);
    void RouteButtons();
    void DestroyMarked();
    void CollectSubtree(GameObject& o, std::vector<GameObject*>& out);

    SceneSettings settings_;
    int screenWidth_, screenHeight_;
    Time time_;
    Input input_;
    Random random_;
    TweenManager tweens_;
    TimerQueue timers_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // every live component, in creation order
    // Those whose class has its own Update / LateUpdate (as far as known yet), and the buttons: each in
    // creation order, so the frame calls them in the same order as it would walk components_.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Button*> buttons_;
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> notStarted_;
    bool startsPending_ = false;  // a component heard OnEnable since the last look at notStarted_
    std::vector<GameObject*> marked_;
    std::vector<GameObject*> doomed_;     // reused by DestroyMarked
    std::vector<GameObject*> batch_;      // reused by DestroyMarked; hands its buffer back to marked_
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::uint64_t nextId_ = 1;
    std::uint64_t nextSerial_ = 1;
    Camera* mainCamera_ = nullptr;
    Button* pressedButton_ = nullptr;
    int nextAudioChannel_ = 0;

    // Outlives every component's OnDestroy, which the scene's end runs first.
    std::unique_ptr<BulkStepper> bulk_;
    std::unique_ptr<PrefsStore> defaultPrefs_;
    SilentAudio defaultAudio_;
    LoggingUrlOpener defaultUrls_;
    Resources defaultResources_;
    Services services_;
};

}  // namespace cr
