#pragma once
// Behaviour attached to a scene object. The scene calls the lifecycle verbs:
//   Awake      once, when the component is created (all components of a new scene or copy are created
//              before any of them gets a first frame)
//   OnEnable   after Awake and whenever its object becomes active in the hierarchy; OnDisable the reverse
//   Start      once, on the first frame the component is active, before its first Update
//   Update     every frame while active; LateUpdate after every Update of that frame
//              (a class without its own never hears them again: the base versions tell the scene so)
//   OnDestroy  when its object is removed at the end of a frame

#include <cstdint>

namespace cr {

class GameObject;
class Scene;

// What a component draws, if anything: the engine's drawing components (sprite and shape renderers,
// texts, images) are told apart once, when they are added to an object, so the frame's draw list
// reads this instead of asking every component of every object what it is.
enum class DrawnAs : std::uint8_t { Nothing, Sprite, Shape, Text, Image };

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // Most components (every renderer) have no per-frame work; the base versions mark that, so the
    // scene drops them from its frame lists after one call. An override never calls these.
    virtual void Update() { hasUpdate_ = false; }
    virtual void LateUpdate() { hasLateUpdate_ = false; }
    virtual void OnDestroy() {}

    GameObject& Object() const { return *object_; }
    Scene& GetScene() const;
    // Owner id for tweens and timers bound to this component's object.
    std::uint64_t OwnerId() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy (kept as one flag: the frame asks it of every
    // component, and the answer then needs no look at the object).
    bool IsActiveAndEnabled() const { return live_; }
    // Start has run: from then on the frame steps it while it is active and enabled.
    bool Started() const { return started_; }
    // Its place in the scene's creation order (every component's differs; a later one's is larger).
    std::uint64_t Serial() const { return serial_; }
    // Set when the component is added to its object. A component drawn as Sprite is a SpriteRenderer,
    // Shape a ShapeRenderer, Text a Text, Image a UIImage, so a static_cast to that class is safe.
    DrawnAs Drawn() const { return drawn_; }

protected:
    // For a LateUpdate that is needed only once (someone else does the work from then on): the scene
    // drops the component from its LateUpdate list after this call, as after the base version's.
    void EndLateUpdates() { hasLateUpdate_ = false; }

private:
    friend class GameObject;
    friend class Scene;
    // OnEnable, and the note that lets the next frame start this component.
    void DeliverEnable();

    GameObject* object_ = nullptr;
    std::uint64_t serial_ = 0;
    bool enabled_ = true;
    bool live_ = false;  // enabled_ and attached to an object active in the hierarchy
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool hasUpdate_ = true;       // until the base Update runs
    bool hasLateUpdate_ = true;   // until the base LateUpdate runs
    bool removed_ = false;        // its object is being destroyed: the scene forgets it
    DrawnAs drawn_ = DrawnAs::Nothing;
};

}  // namespace cr
