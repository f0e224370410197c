#include "platform/scene.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/camera.h"
#include "platform/ui.h"

namespace cr {

Scene::Scene(SceneSettings settings)
    : settings_(settings),
      screenWidth_(settings.screenWidth),
      screenHeight_(settings.screenHeight),
      random_(settings.seed),
      defaultPrefs_(std::make_unique<PrefsStore>(std::make_unique<MemoryPrefsStorage>())) {
    services_.prefs = defaultPrefs_.get();
    services_.audio = &defaultAudio_;
    services_.urls = &defaultUrls_;
    services_.resources = &defaultResources_;
    // Room for the removals of a busy frame up front, so steady play never grows these mid-game.
    marked_.reserve(64);
    batch_.reserve(64);
    doomed_.reserve(256);
}

Scene::~Scene() {
    // Every component hears OnDestroy while the whole scene still exists, so none can reach a freed one.
    for (Component* c : components_)
        if (c->awoken_) c->OnDestroy();
    components_.clear();
    roots_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name), nextId_++);
    GameObject& ref = *obj;
    if (parent) {
        ref.parent_ = parent;
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    return ref;
}

void Scene::RegisterComponent(Component& c) {
    c.serial_ = nextSerial_++;
    components_.push_back(&c);
    pendingAwake_.push_back(&c);
    notStarted_.push_back(&c);
    if (c.hasUpdate_) updaters_.push_back(&c);
    if (c.hasLateUpdate_) lateUpdaters_.push_back(&c);
    // Sorted once here rather than looked for among all components at every press.
    if (auto* b = dynamic_cast<Button*>(&c)) buttons_.push_back(b);
}

// Calls `step` on every started, active and enabled component of `list`, and drops from the list those
// whose class turned out to have no such step (`has` cleared by the base version). Components that
// join the list during the calls have not started; they stay, in order, for the next frame.
// With `bulk`, its components are stepped in between, each before the first list component created
// after it.
void Scene::StepAll(std::vector<Component*>& list, void (Component::*step)(), bool Component::*has,
                    BulkStepper* bulk) {
    const std::size_t n = list.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // With thousands of components in the list they no longer sit in the caches, and reading each
        // one's flags would wait on memory every step: ask for the one 32 steps ahead now.
        if (i + 32 < n) __builtin_prefetch(list[i + 32]);
        Component* c = list[i];
        if (bulk && bulk->nextSerial < c->serial_) bulk->UpdateBefore(c->serial_);
        if (c->started_ && c->IsActiveAndEnabled()) (c->*step)();
        if (c->*has) list[kept++] = c;
    }
    if (bulk && bulk->nextSerial != BulkStepper::NONE) bulk->UpdateBefore(BulkStepper::NONE);
    for (std::size_t i = n; i < list.size(); ++i) list[kept++] = list[i];
    list.resize(kept);
}

void Scene::AwakePending() { AwakeSome(std::numeric_limits<std::size_t>::max()); }

bool Scene::AwakeSome(std::size_t count) {
    // Awake may create further components (copies of templates); they join the queue and awake in turn.
    // Those awoken before (by an earlier call, or by an Awake that awoke the queue itself) are passed over.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i];
        if (c->awoken_) continue;
        if (count == 0) return false;
        --count;
        c->awoken_ = true;
        c->Awake();
        if (c->enabled_ && c->object_->ActiveInHierarchy() && !c->enabledCalled_) c->DeliverEnable();
    }
    pendingAwake_.clear();
    return true;
}

void Scene::Destroy(GameObject& object) {
    if (object.removing_) return;
    object.removing_ = true;
    marked_.push_back(&object);
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& r : roots_) {
        if (r->Name() == name) return r.get();
        if (GameObject* d = r->FindDescendant(name)) return d;
    }
    return nullptr;
}

void Scene::RegisterTemplate(std::string name, TemplateBuilder builder) { templates_[std::move(name)] = std::move(builder); }

bool Scene::HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

GameObject& Scene::Instantiate(std::string_view name, Vec3 position, float rotation) {
    auto it = templates_.find(name);
    assert(it != templates_.end() && "a template is registered before anything copies it");
    GameObject& obj = it->second(*this);
    obj.SetPosition(position);
    obj.SetRotation(rotation);
    AwakePending();
    return obj;
}

void Scene::SetBulkStepper(std::unique_ptr<BulkStepper> stepper) {
    assert(!bulk_ && "a scene has one bulk stepper, from its first use to its end");
    bulk_ = std::move(stepper);
}

void Scene::SetTimeScale(float scale) {
    assert(scale > 0 && scale <= 1 && "the game speed assist only slows the game down");
    time_.timeScale = scale;
}

void Scene::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

Rect Scene::SafeArea() const {
    const auto w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
    const Rect& s = settings_.safeArea;
    if (s.w <= 0 || s.h <= 0) return {0, 0, w, h};
    const float x0 = std::clamp(s.x, 0.0f, w), y0 = std::clamp(s.y, 0.0f, h);
    const float x1 = std::clamp(s.x + s.w, x0, w), y1 = std::clamp(s.y + s.h, y0, h);
    if (x1 - x0 < 1 || y1 - y0 < 1) return {0, 0, w, h};
    return {x0, y0, x1 - x0, y1 - y0};
}

void Scene::Frame(float rawDeltaTime, const InputState& input) {
    AwakePending();
    tweens_.BeginFrame();
    timers_.BeginFrame();
    input_.Set(input);
    time_.deltaTime = std::clamp(rawDeltaTime, 0.0f, settings_.maxDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    RunStarts();
    RouteButtons();

    // Components created from here on wait for the next frame: they have not started.
    // Held for the pass: a stepper brought by the first component of its kind, made during the pass,
    // has nothing started to step before the next frame.
    BulkStepper* bulk = bulk_.get();
    if (bulk) bulk->BeginUpdates();
    StepAll(updaters_, &Component::Update, &Component::hasUpdate_, bulk);
    tweens_.Step(time_.deltaTime);
    timers_.Step(time_.deltaTime);
    StepAll(lateUpdaters_, &Component::LateUpdate, &Component::hasLateUpdate_, nullptr);
    if (bulk_) bulk_->LateUpdate();
    DestroyMarked();
    AwakePending();
}

void Scene::RunStarts() {
    // A component becomes ready to start only when it hears OnEnable, which raises the flag: without
    // one since the last pass, every component still waiting is inactive or disabled (switched-off
    // views, hidden renderers) and the pass is skipped. A Start in this pass that enables one raises
    // it again, for the next frame's pass, as the component waits for that one.
    if (!startsPending_) return;
    startsPending_ = false;
    // Start may add components; they are started on a later frame, after their Awake.
    std::size_t kept = 0;
    const std::size_t n = notStarted_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = notStarted_[i];
        if (c->awoken_ && c->IsActiveAndEnabled() && !c->object_->removing_) {
            c->started_ = true;
            c->Start();
        } else {
            notStarted_[kept++] = c;
        }
    }
    // Keep the ones that arrived during the loop.
    for (std::size_t i = n; i < notStarted_.size(); ++i) notStarted_[kept++] = notStarted_[i];
    notStarted_.resize(kept);
}

void Scene::ForEachButton(const std::function<void(Button&)>& fn) const {
    for (Button* b : buttons_) fn(*b);
}

void Scene::RouteButtons() {
    if (!mainCamera_) return;
    const InputState& in = input_.State();
    if (!in.pointerDown && !in.pointerUp) return;
    const Vec3 world = mainCamera_->ScreenToWorld(in.pointer);
    Button* top = nullptr;
    ForEachButton([&](Button& b) {
        if (!b.IsActiveAndEnabled() || !b.interactable || !b.Contains(world)) return;
        if (!top || b.sortingOrder >= top->sortingOrder) top = &b;
    });
    if (in.pointerDown) pressedButton_ = top;
    if (in.pointerUp) {
        Button* pressed = pressedButton_;
        pressedButton_ = nullptr;
        if (pressed && pressed == top) pressed->Click();
    }
}

void Scene::CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (auto& c : o.children_) CollectSubtree(*c, out);
}

void Scene::DestroyMarked() {
    // OnDestroy may mark more objects; keep going until nothing is left.
    while (!marked_.empty()) {
        doomed_.clear();
        // Swapping with a kept buffer leaves marked_ with capacity, so the next Destroy (often a ball's
        // at the end of its animation) does not allocate.
        std::vector<GameObject*>& batch = batch_;
        batch.clear();
        batch.swap(marked_);
        for (GameObject* o : batch) {
            // A child whose ancestor is also going is handled with that ancestor.
            bool covered = false;
            for (GameObject* p = o->parent_; p; p = p->parent_)
                if (p->removing_) covered = true;
            if (!covered) CollectSubtree(*o, doomed_);
        }
        for (GameObject* o : doomed_) {
            o->removing_ = true;
            for (auto& c : o->components_) {
                c->removed_ = true;
                if (!c->awoken_) continue;
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
                c->OnDestroy();
            }
            tweens_.KillOwner(o->Id());
            timers_.KillOwner(o->Id());
        }
        auto dying = [](const Component* c) { return c->removed_; };
        std::erase_if(components_, dying);
        std::erase_if(pendingAwake_, dying);
        std::erase_if(notStarted_, dying);
        std::erase_if(updaters_, dying);
        std::erase_if(lateUpdaters_, dying);
        std::erase_if(buttons_, [](const Button* b) { return b->removed_; });
        for (GameObject* o : doomed_) {
            Component* cam = mainCamera_;
            if (cam && &cam->Object() == o) mainCamera_ = nullptr;
            if (pressedButton_ && &pressedButton_->Object() == o) pressedButton_ = nullptr;
        }
        // Free the top objects of each removed subtree; their children go with them.
        for (GameObject* o : batch) {
            bool covered = false;
            for (GameObject* p = o->parent_; p; p = p->parent_)
                if (p->removing_) covered = true;
            if (covered) continue;
            auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
            std::erase_if(siblings, [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        }
    }
}

}  // namespace cr
