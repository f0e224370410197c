#pragma once
// A scene object: a name, an active flag, a place in the hierarchy, a transform and components.
// Transforms: local position, a rotation in degrees about the view axis, and a local scale that may be
// negative (a mirror). World values compose down the chain: the world scale is the product of the
// scales, the world rotation the sum of the turns, and a child's world position is its parent's
// TransformPoint of the child's local position.

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace cr {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name, std::uint64_t id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    std::uint64_t Id() const { return id_; }
    Scene& GetScene() const { return *scene_; }

    // ---- hierarchy
    GameObject* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    GameObject& Child(std::size_t i) const { return *children_[i]; }
    // Moves this object under `parent` (nullptr = the scene root). With keepWorld the object stays where it
    // is on screen; without, its local values are kept and it moves with its new parent.
    void SetParent(GameObject* parent, bool keepWorld = true);
    // A direct child by name, or a descendant at any depth.
    GameObject* FindChild(std::string_view name) const;
    GameObject* FindDescendant(std::string_view name) const;
    bool IsAncestorOf(const GameObject& other) const;

    // ---- activity: an inactive object hides its children and stops their updates
    bool ActiveSelf() const { return active_; }
    // Kept up to date by SetActive and SetParent for the whole subtree, so the frame's many questions
    // (every component, every frame) read one flag instead of walking up the parents.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsMarkedForRemoval() const { return removing_; }

    // ---- transform
    // The local values change only through these setters (and the calls below built on them), so
    // TransformVersion sees every change.
    Vec3 LocalPosition() const { return *position_; }
    void SetLocalPosition(Vec3 p) {
        *position_ = p;
        TransformChanged();
    }
    // Keeps the local position in `slot` from now on, taking its current value there: a system that
    // moves many objects in one loop over its own array (the balls in flight) then writes the slot,
    // and every reader here sees it. Moves made through the slot give no new transform version, so such
    // an object (and its children) must never be asked for one. nullptr brings the value back home.
    void KeepLocalPositionIn(Vec3* slot);
    float LocalRotation() const { return localRotation_; }  // degrees, counter-clockwise about the view axis
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        TransformChanged();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        TransformChanged();
    }

    // The local rotation brought into [0, 360).
    float LocalAngle() const { return NormalizeAngle(localRotation_); }
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Turns the object about its own view axis.
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }
    // Turns the object's position about a world point and the object itself by the same angle.
    void RotateAround(Vec3 point, float degrees);

    // Changes whenever this object or an ancestor is moved, turned, scaled or re-parented (by any of
    // the calls above); while it reads the same, so does every world value of the object. Never 0,
    // so a cache can start from 0. Only objects whose version has been asked are renumbered when
    // something above them changes, so the frame's moves of everything else cost a flag test each.
    std::uint64_t TransformVersion() const {
        if (!versionAsked_) NoteVersionAsked();
        return transformVersion_;
    }

    // ---- components
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    // On this object, else on its first child.
    template <class T>
    T* GetComponentHereOrFirstChild() const;
    // On this object or any descendant, depth first.
    template <class T>
    T* GetComponentInChildren() const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const;
    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t i) const { return *components_[i]; }

private:
    friend class Scene;
    void AttachComponent(std::unique_ptr<Component> c);
    // Sets the cached flag on this object and every descendant whose own flag is on (the others stay
    // inactive whatever their parents do).
    void SetActiveInHierarchy(bool on);
    void DeliverActivation(bool nowActive);
    // Invariant: an object whose version was asked has ancestors whose versions were asked too (asking
    // marks the whole chain). So an object not asked since its last renumbering has no such
    // descendants either, and a change to it renumbers nothing.
    void TransformChanged() {
        if (versionAsked_) Renumber();
    }
    void Renumber();                // this object and each descendant whose version was asked
    void NoteVersionAsked() const;  // this object and its ancestors

    // What the frame's moves and questions read and write together, side by side at the front (the
    // first 48 bytes): the transform, the flag every change of it tests, the activity flags, the scene
    // and the parent. With many balls in flight, each one's step then touches one cache line of its object.
    Vec3 localPosition_;        // unless position_ points elsewhere
    Vec3* position_ = &localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_ = Vec3::One();
    mutable bool versionAsked_ = false;  // since the last renumbering
    bool active_ = true;
    bool activeInHierarchy_ = true;  // active_ here and on every ancestor
    bool removing_ = false;
    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::string name_;
    std::uint64_t id_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t transformVersion_ = 1;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentHereOrFirstChild() const {
    if (T* t = GetComponent<T>()) return t;
    return children_.empty() ? nullptr : children_.front()->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
        if (T* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : children_) ch->GetComponentsInChildren(out);
}

}  // namespace cr
