#pragma once
// Shared by the effect tests: a scene with the effect templates, and a watcher that outlives the
// copy it rides on, so a test can tell on which frame a copy went.

#include <cstdint>
#include <functional>

#include "platform/scene.h"
#include "scene/effect_art.h"

namespace cr::fxtest {

inline constexpr float FRAME_DT = 1.0f / 60.0f;

// What a Watcher saw; owned by the test, so it stays readable after the copy is gone.
struct Watch {
    bool destroyed = false;
    std::uint64_t destroyedInFrame = 0;
    int lateUpdates = 0;
    std::function<void()> eachFrame;  // runs in every LateUpdate, after tweens and timers of the frame
};

class Watcher : public Component {
public:
    explicit Watcher(Watch& w) : w_(w) {}
    void LateUpdate() override {
        ++w_.lateUpdates;
        if (w_.eachFrame) w_.eachFrame();
    }
    void OnDestroy() override {
        w_.destroyed = true;
        w_.destroyedInFrame = GetScene().GetTime().frameCount;
    }

private:
    Watch& w_;
};

inline bool ContainsObject(const GameObject& o, std::uint64_t id) {
    if (o.Id() == id) return true;
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        if (ContainsObject(o.Child(i), id)) return true;
    return false;
}

// Whether an object with that id is still in the scene (ids are never reused).
inline bool Exists(const Scene& scene, std::uint64_t id) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (ContainsObject(scene.Root(i), id)) return true;
    return false;
}

inline InputState KeyPress(Key k) {
    InputState in;
    in.PressKey(k);
    return in;
}

// A scene with both effect templates registered and one frame run, as in the game by the time an
// effect plays.
struct EffectScene {
    explicit EffectScene(bool debugKeys = true, SceneSettings settings = {}) : scene(settings) {
        scene::RegisterEffectTemplates(scene, debugKeys);
        scene.Frame(FRAME_DT, InputState{});
    }
    void Frames(int n, float dt = FRAME_DT) {
        for (int i = 0; i < n; ++i) scene.Frame(dt, InputState{});
    }
    Scene scene;
};

}  // namespace cr::fxtest
