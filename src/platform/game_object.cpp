/*
 * Carries out activation, the transform chain and re-parenting for a tree of scene objects.
 * Activity travels in two passes: cached flags are set through the subtree, then OnEnable and
 * OnDisable are delivered from those flags, with enabledCalled_ on each component keeping the two
 * calls paired. World transforms are not stored but worked out up the parent chain on each query,
 * and world setters convert to local values and go through the local setters. Re-parenting joins
 * both halves, since a new parent can change world values and activity alike.
 */
#include "platform/game_object.h"

#include <algorithm>
#include <typeinfo>

#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace cr {

Scene& Component::GetScene() const { return object_->GetScene(); }
std::uint64_t Component::OwnerId() const { return object_->Id(); }

// On a component that is not awoken, or whose object is inactive, only the flags change and no
// callback runs. live_ is refreshed before that exit, so it is right either way.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    live_ = on && object_ && object_->ActiveInHierarchy();
    if (!awoken_ || !object_->ActiveInHierarchy()) return;
    if (on && !enabledCalled_) {
        DeliverEnable();
    } else if (!on && enabledCalled_) {
        // Cleared before the callback, so an OnDisable that switches its own object off finds the
        // call already delivered and does not get a second one.
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::DeliverEnable() {
    enabledCalled_ = true;
    // A component can only become ready to start here, so the scene looks for ones to start only after this.
    if (!started_) object_->GetScene().startsPending_ = true;
    OnEnable();
}

GameObject::GameObject(Scene& scene, std::string name, std::uint64_t id)
    : scene_(&scene), name_(std::move(name)), id_(id) {}

GameObject::~GameObject() = default;

namespace {

DrawnAs WhatItDraws(const Component& c) {
    // The casts also accept classes derived from these, unlike the exact type test in
    // StepsNothing. The first match wins.
    if (dynamic_cast<const SpriteRenderer*>(&c)) return DrawnAs::Sprite;
    if (dynamic_cast<const ShapeRenderer*>(&c)) return DrawnAs::Shape;
    if (dynamic_cast<const Text*>(&c)) return DrawnAs::Text;
    if (dynamic_cast<const UIImage*>(&c)) return DrawnAs::Image;
    return DrawnAs::Nothing;
}

// The engine's drawing classes have no per-frame work. One made exactly of such a class (not of a class
// built on it, which may have some) stays out of the scene's frame lists from the start: otherwise one
// never enabled (a hidden shape) would never reach its base Update to leave them, and would cost a look
// every frame for good.
bool StepsNothing(const Component& c) {
    const std::type_info& t = typeid(c);
    return t == typeid(SpriteRenderer) || t == typeid(ShapeRenderer) || t == typeid(Text) || t == typeid(UIImage);
}

}  // namespace

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->object_ = this;
    c->live_ = c->enabled_ && activeInHierarchy_;
    c->drawn_ = WhatItDraws(*c);
    if (StepsNothing(*c)) c->hasUpdate_ = c->hasLateUpdate_ = false;
    // Taken before the move, which leaves c null. Registration comes last, so the scene receives a
    // component whose owner and flags are already set.
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->RegisterComponent(ref);
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // Under an inactive parent this stays false whatever `active` is, so only the object's own
    // flag changes and no callback runs.
    const bool nowActive = active && (!parent_ || parent_->activeInHierarchy_);
    if (nowActive == activeInHierarchy_) return;
    // Every flag of the subtree first: OnEnable and OnDisable may look at any object in it.
    SetActiveInHierarchy(nowActive);
    DeliverActivation(nowActive);
}

void GameObject::SetActiveInHierarchy(bool on) {
    activeInHierarchy_ = on;
    for (const auto& c : components_) c->live_ = on && c->enabled_;
    for (const auto& c : children_)
        if (c->active_) c->SetActiveInHierarchy(on);
}

void GameObject::DeliverActivation(bool nowActive) {
    for (auto& c : components_) {
        if (!c->awoken_ || !c->enabled_) continue;
        if (nowActive && !c->enabledCalled_) {
            c->DeliverEnable();
        } else if (!nowActive && c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    // Children with their own flag off were inactive before and stay so.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->active_) children_[i]->DeliverActivation(nowActive);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
    // Depth first: everything below the first child is searched before the second child is looked
    // at. The object itself is not tested.
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (GameObject* d = c->FindDescendant(name)) return d;
    }
    return nullptr;
}

bool GameObject::IsAncestorOf(const GameObject& other) const {
    for (const GameObject* o = other.parent_; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    // Scale, then turn, then move. With scale 2, a turn of 90 degrees and position (10, 0, 0),
    // local (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
    return Position() + RotateZ(Scale(LossyScale(), local), Rotation());
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    const Vec3 s = LossyScale();
    const Vec3 r = RotateZ(world - Position(), -Rotation());
    // An axis scaled to zero cannot be undone, so it yields 0 instead of a division by zero.
    return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}

Vec3 GameObject::Position() const { return parent_ ? parent_->TransformPoint(*position_) : *position_; }

void GameObject::SetPosition(Vec3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

// The sum is not wrapped: 350 under a parent at 20 reads 370.
float GameObject::Rotation() const { return parent_ ? parent_->Rotation() + localRotation_ : localRotation_; }

void GameObject::SetRotation(float worldDegrees) {
    SetLocalRotation(parent_ ? worldDegrees - parent_->Rotation() : worldDegrees);
}

Vec3 GameObject::LossyScale() const { return parent_ ? Scale(parent_->LossyScale(), localScale_) : localScale_; }

void GameObject::RotateAround(Vec3 point, float degrees) {
    SetPosition(point + RotateZ(Position() - point, degrees));
    Rotate(degrees);
}

void GameObject::NoteVersionAsked() const {
    // Stops at the first object already marked, because everything above it is marked too.
    for (const GameObject* o = this; o && !o->versionAsked_; o = o->parent_) {
        assert(o->position_ == &o->localPosition_ && "an object moved through a slot of its own is never asked for a version");
        o->versionAsked_ = true;
    }
}

void GameObject::KeepLocalPositionIn(Vec3* slot) {
    // The old storage is still read for the copy, so a slot must stay alive until the position has
    // been moved out of it.
    Vec3* to = slot ? slot : &localPosition_;
    if (to == position_) return;
    *to = *position_;
    position_ = to;
}

void GameObject::Renumber() {
    // Clearing the mark means further changes cost nothing until someone asks again: version 1,
    // once asked, becomes 2 on the first move and stays 2 on a second.
    versionAsked_ = false;
    ++transformVersion_;
    for (const auto& c : children_) c->TransformChanged();
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    assert(parent != this && !(parent && IsAncestorOf(*parent)) && "an object cannot become its own descendant");
    if (parent == parent_) return;
    // World values depend on the parent chain, so they are read before parent_ changes.
    const Vec3 worldPos = Position();
    const float worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    const bool wasActive = activeInHierarchy_;

    // Take ownership out of the old place.
    std::unique_ptr<GameObject> self;
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == this) {
            // Ownership is moved out before the erase, which would otherwise destroy this object.
            // It then joins the end of its new siblings.
            self = std::move(*it);
            from.erase(it);
            break;
        }
    assert(self && "an object is always owned by its parent or the scene");
    parent_ = parent;
    (parent ? parent->children_ : scene_->roots_).push_back(std::move(self));
    TransformChanged();  // under other ancestors now, whichever local values are kept

    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Dividing by the parent's scale keeps the world scale: 6 under a parent of 2 gives local
        // 3. On an axis where the parent is 0, the old world scale becomes the local one.
        const Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
    }
    const bool nowActive = active_ && (!parent || parent->activeInHierarchy_);
    // Callbacks run only if the move changed the effective activity, and only after the links and
    // transform are final.
    if (wasActive != nowActive) {
        SetActiveInHierarchy(nowActive);
        DeliverActivation(nowActive);
    }
}

}  // namespace cr
