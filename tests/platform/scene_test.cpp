#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace cr {
namespace {

// Writes every lifecycle call into a shared journal as "<name>.<verb>".
struct Journal {
    std::vector<std::string> calls;
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& c : calls) n += c == entry;
        return n;
    }
    int IndexOf(const std::string& entry) const {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == entry) return static_cast<int>(i);
        return -1;
    }
};

class Probe : public Component {
public:
    Probe(Journal& j, std::string name) : j_(j), name_(std::move(name)) {}
    void Awake() override { j_.calls.push_back(name_ + ".Awake"); }
    void OnEnable() override { j_.calls.push_back(name_ + ".OnEnable"); }
    void OnDisable() override { j_.calls.push_back(name_ + ".OnDisable"); }
    void Start() override { j_.calls.push_back(name_ + ".Start"); }
    void Update() override { j_.calls.push_back(name_ + ".Update"); }
    void LateUpdate() override { j_.calls.push_back(name_ + ".LateUpdate"); }
    void OnDestroy() override { j_.calls.push_back(name_ + ".OnDestroy"); }

private:
    Journal& j_;
    std::string name_;
};

TEST(SceneLifecycle, EveryComponentIsCreatedBeforeAnyFirstFrame) {
    Journal j;
    Scene scene;
    scene.CreateObject("a").AddComponent<Probe>(j, "a");
    scene.CreateObject("b").AddComponent<Probe>(j, "b");
    scene.AwakePending();
    EXPECT_EQ(j.calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    scene.Frame(InputState{});
    // Both Starts come before the first Update, and LateUpdate follows all Updates.
    EXPECT_LT(j.IndexOf("b.Start"), j.IndexOf("a.Update"));
    EXPECT_LT(j.IndexOf("b.Update"), j.IndexOf("a.LateUpdate"));
    scene.Frame(InputState{});
    EXPECT_EQ(j.Count("a.Start"), 1);
    EXPECT_EQ(j.Count("a.Update"), 2);
}

// Awakes its neighbour's component from inside its own Awake, as a template copy does.
class EagerProbe : public Probe {
public:
    EagerProbe(Journal& j, std::string name) : Probe(j, std::move(name)) {}
    void Awake() override {
        Probe::Awake();
        GetScene().AwakePending();
    }
};

// A start made in short steps creates the components in the order one call does, a few at a time, and
// passes over those an Awake has already created.
TEST(SceneLifecycle, AwakingAFewAtATimeKeepsTheOrder) {
    for (const std::size_t perStep : {std::size_t{1}, std::size_t{2}, std::size_t{10}}) {
        SCOPED_TRACE(perStep);
        Journal j;
        Scene scene;
        for (const char* name : {"a", "b", "c"}) scene.CreateObject(name).AddComponent<Probe>(j, name);
        int steps = 1;
        while (!scene.AwakeSome(perStep)) ++steps;
        EXPECT_EQ(steps, perStep == 1 ? 3 : perStep == 2 ? 2 : 1);
        EXPECT_EQ(j.calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake",
                                                     "c.OnEnable"}));
        EXPECT_TRUE(scene.AwakeSome(1));  // nothing pending any more
    }
    Journal j;
    Scene scene;
    scene.CreateObject("eager").AddComponent<EagerProbe>(j, "eager");
    scene.CreateObject("next").AddComponent<Probe>(j, "next");
    scene.CreateObject("last").AddComponent<Probe>(j, "last");
    // The first one's Awake awakes the rest, so one step awakes all three, each once.
    EXPECT_TRUE(scene.AwakeSome(1));
    EXPECT_EQ(j.Count("next.Awake"), 1);
    EXPECT_EQ(j.Count("last.Awake"), 1);
    EXPECT_LT(j.IndexOf("eager.Awake"), j.IndexOf("next.Awake"));
}

TEST(SceneLifecycle, InactiveObjectsAndTheirChildrenAreNotUpdated) {
    Journal j;
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Probe>(j, "child");
    scene.AwakePending();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(j.Count("child.OnDisable"), 1);
    scene.Frame(InputState{});
    EXPECT_EQ(j.Count("child.Start"), 0);
    EXPECT_EQ(j.Count("child.Update"), 0);
    parent.SetActive(true);
    EXPECT_EQ(j.Count("child.OnEnable"), 2);
    scene.Frame(InputState{});
    EXPECT_EQ(j.Count("child.Start"), 1);
    EXPECT_EQ(j.Count("child.Update"), 1);
}

TEST(SceneLifecycle, AChildSwitchedOffStaysOffWhenItsParentComesBack) {
    Journal j;
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Probe>(j, "child");
    scene.AwakePending();
    child.SetActive(false);
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(j.Count("child.OnEnable"), 1);
    EXPECT_EQ(j.Count("child.OnDisable"), 1);
}

// Spawns a component on a new object during its Update, as a ball emitter does.
class Spawner : public Component {
public:
    explicit Spawner(Journal& j) : j_(j) {}
    void Update() override {
        if (spawned_) return;
        spawned_ = true;
        GetScene().CreateObject("spawned").AddComponent<Probe>(j_, "spawned");
        GetScene().AwakePending();
    }

private:
    Journal& j_;
    bool spawned_ = false;
};

TEST(SceneLifecycle, ComponentsCreatedDuringAFrameStartOnTheNext) {
    Journal j;
    Scene scene;
    scene.CreateObject("spawner").AddComponent<Spawner>(j);
    scene.AwakePending();
    scene.Frame(InputState{});
    EXPECT_EQ(j.Count("spawned.Awake"), 1);
    EXPECT_EQ(j.Count("spawned.Update"), 0);
    EXPECT_EQ(j.Count("spawned.LateUpdate"), 0);
    scene.Frame(InputState{});
    EXPECT_EQ(j.Count("spawned.Start"), 1);
    EXPECT_EQ(j.Count("spawned.Update"), 1);
}

TEST(SceneRemoval, HappensAtTheEndOfTheFrameAndTakesChildrenAlong) {
    Journal j;
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.AddComponent<Probe>(j, "parent");
    scene.CreateObject("child", &parent).AddComponent<Probe>(j, "child");
    scene.AwakePending();
    scene.Frame(InputState{});
    scene.Destroy(parent);
    EXPECT_NE(scene.Find("child"), nullptr) << "removal waits for the end of the frame";
    scene.Frame(InputState{});
    EXPECT_EQ(scene.Find("parent"), nullptr);
    EXPECT_EQ(scene.Find("child"), nullptr);
    EXPECT_EQ(j.Count("parent.OnDestroy"), 1);
    EXPECT_EQ(j.Count("child.OnDestroy"), 1);
    // The marked objects still had their last frame.
    EXPECT_EQ(j.Count("child.Update"), 2);
    EXPECT_EQ(scene.ComponentCount(), 0u);
}

TEST(SceneRemoval, DropsTweensTimersAndTheirCompletionActions) {
    Scene scene;
    GameObject& ball = scene.CreateObject("ball");
    GameObject& other = scene.CreateObject("other");
    scene.AwakePending();
    float value = 0;
    int completions = 0, timerRuns = 0, otherRuns = 0;
    scene.Tweens()
        .To(ball.Id(), TweenFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f))
        .OnComplete([&] { ++completions; });
    scene.Timers().After(ball.Id(), 0.5, [&] { ++timerRuns; });
    scene.Timers().After(other.Id(), 0.5, [&] { ++otherRuns; });
    for (int i = 0; i < 10; ++i) scene.Frame(InputState{});
    scene.Destroy(ball);
    scene.Frame(InputState{});  // the frame in which it is removed still animates
    const float frozen = value;
    EXPECT_GT(frozen, 0.0f);
    for (int i = 0; i < 120; ++i) scene.Frame(InputState{});
    EXPECT_EQ(value, frozen);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(otherRuns, 1) << "other objects' steps still run";
}

TEST(SceneFrame, CapsALongFrameAndCountsGameTime) {
    Scene scene;
    scene.Frame(5.0f, InputState{});
    EXPECT_FLOAT_EQ(scene.GetTime().deltaTime, 1.0f / 3.0f);
    scene.Frame(0.25f, InputState{});
    EXPECT_NEAR(scene.GetTime().time, 1.0 / 3.0 + 0.25, 1e-6);
    EXPECT_EQ(scene.GetTime().frameCount, 2u);
}

TEST(SceneTemplates, InstantiateBuildsAndAwakesACopyAtItsPlace) {
    Journal j;
    Scene scene;
    int built = 0;
    scene.RegisterTemplate("Thing", [&](Scene& s) -> GameObject& {
        ++built;
        GameObject& o = s.CreateObject("Thing");
        o.AddComponent<Probe>(j, "thing");
        return o;
    });
    GameObject& copy = scene.Instantiate("Thing", {1, 2, 0}, 90);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(j.Count("thing.Awake"), 1);
    EXPECT_EQ(copy.Position(), (Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(copy.Rotation(), 90);
    EXPECT_TRUE(scene.HasTemplate("Thing"));
    EXPECT_FALSE(scene.HasTemplate("Nothing"));
}


// What the active flag means: the object's own flag and every ancestor's.
bool ActiveByDefinition(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->Parent())
        if (!p->ActiveSelf()) return false;
    return true;
}

void CollectAll(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectAll(o.Child(i), out);
}

// The flag is kept per object rather than looked up the parents: after any mix of switching, moving
// between parents and adding children, every object's flag agrees with its ancestors'.
TEST(SceneActivity, TheKeptFlagAgreesWithTheAncestorsAfterAnyChange) {
    Scene scene;
    std::mt19937 rng(7);
    std::vector<GameObject*> all;
    for (int i = 0; i < 4; ++i) all.push_back(&scene.CreateObject("root"));
    for (int step = 0; step < 3000; ++step) {
        GameObject& o = *all[rng() % all.size()];
        switch (rng() % 4) {
            case 0:
            case 1: o.SetActive(rng() % 2 == 0); break;
            case 2: {
                GameObject& to = *all[rng() % all.size()];
                if (&to != &o && !o.IsAncestorOf(to)) o.SetParent(rng() % 3 == 0 ? nullptr : &to, rng() % 2 == 0);
                break;
            }
            default:
                if (all.size() < 60) all.push_back(&scene.CreateObject("child", &o));
        }
        std::vector<GameObject*> walk;
        for (std::size_t r = 0; r < scene.RootCount(); ++r) CollectAll(scene.Root(r), walk);
        ASSERT_EQ(walk.size(), all.size());
        for (const GameObject* w : walk)
            ASSERT_EQ(w->ActiveInHierarchy(), ActiveByDefinition(*w)) << "after step " << step;
    }
}

// OnEnable and OnDisable see the whole subtree already switched, whichever object they look at.
TEST(SceneActivity, CallbacksSeeTheWholeSubtreeSwitched) {
    struct Watcher : Component {
        const GameObject* watched = nullptr;
        std::vector<bool> seen;
        void OnEnable() override { seen.push_back(watched->ActiveInHierarchy()); }
        void OnDisable() override { seen.push_back(watched->ActiveInHierarchy()); }
    };
    Scene scene;
    GameObject& top = scene.CreateObject("top");
    GameObject& first = scene.CreateObject("first", &top);
    GameObject& second = scene.CreateObject("second", &top);
    GameObject& leaf = scene.CreateObject("leaf", &second);
    Watcher& w = first.AddComponent<Watcher>();
    w.watched = &leaf;  // visited after `first`
    scene.AwakePending();
    w.seen.clear();
    top.SetActive(false);
    top.SetActive(true);
    EXPECT_EQ(w.seen, (std::vector<bool>{false, true}));
}

// Counts its steps; `withUpdate` false stands for the many components (renderers) that have none.
class Stepper : public Component {
public:
    int starts = 0, updates = 0, lates = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};
class LateOnly : public Component {
public:
    int lates = 0;
    void LateUpdate() override { ++lates; }
};

// Components without an Update of their own leave the frame's list; the others stay in it through
// being switched off and on, and keep their creation order.
TEST(SceneFrame, StepsOnlyWhatHasStepsAndKeepsThemThroughSwitching) {
    Scene scene;
    std::vector<std::string> order;
    struct Named : Component {
        std::vector<std::string>* order = nullptr;
        std::string name;
        void Update() override { order->push_back(name); }
    };
    GameObject& a = scene.CreateObject("a");
    Stepper& stepper = a.AddComponent<Stepper>();
    LateOnly& late = scene.CreateObject("b").AddComponent<LateOnly>();
    a.AddComponent<Component>();  // no steps at all
    for (const char* n : {"x", "y", "z"}) {
        Named& named = scene.CreateObject(n).AddComponent<Named>();
        named.order = &order;
        named.name = n;
    }
    scene.AwakePending();
    for (int i = 0; i < 3; ++i) scene.Frame(InputState{});
    stepper.SetEnabled(false);
    late.Object().SetActive(false);
    for (int i = 0; i < 2; ++i) scene.Frame(InputState{});
    stepper.SetEnabled(true);
    late.Object().SetActive(true);
    for (int i = 0; i < 4; ++i) scene.Frame(InputState{});
    EXPECT_EQ(stepper.starts, 1);
    EXPECT_EQ(stepper.updates, 7);
    EXPECT_EQ(stepper.lates, 7);
    EXPECT_EQ(late.lates, 7);
    ASSERT_EQ(order.size(), 27u);
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], std::string(1, "xyz"[i % 3]));
}

// A component waiting to start (switched off, or under an inactive parent) starts on the first frame
// after it is switched on, by whichever road that happens, even when nothing else is waiting.
TEST(SceneFrame, AComponentSwitchedOnLaterStartsOnTheNextFrame) {
    const struct {
        const char* road;
        std::function<void(GameObject& parent, GameObject& self, Component& c)> setUp, switchOn;
    } cases[] = {
        {"enabled", [](GameObject&, GameObject&, Component& c) { c.SetEnabled(false); },
         [](GameObject&, GameObject&, Component& c) { c.SetEnabled(true); }},
        {"its object activated", [](GameObject&, GameObject& o, Component&) { o.SetActive(false); },
         [](GameObject&, GameObject& o, Component&) { o.SetActive(true); }},
        {"its parent activated", [](GameObject& p, GameObject&, Component&) { p.SetActive(false); },
         [](GameObject& p, GameObject&, Component&) { p.SetActive(true); }},
        {"moved out of an inactive parent", [](GameObject& p, GameObject&, Component&) { p.SetActive(false); },
         [](GameObject&, GameObject& o, Component&) { o.SetParent(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        Scene scene;
        GameObject& parent = scene.CreateObject("parent");
        GameObject& self = scene.CreateObject("self", &parent);
        Stepper& s = self.AddComponent<Stepper>();
        scene.CreateObject("other").AddComponent<Stepper>();
        c.setUp(parent, self, s);
        scene.AwakePending();
        for (int i = 0; i < 5; ++i) scene.Frame(InputState{});
        EXPECT_EQ(s.starts, 0);
        c.switchOn(parent, self, s);
        scene.Frame(InputState{});
        EXPECT_EQ(s.starts, 1);
        EXPECT_EQ(s.updates, 1);
    }
}

// A Start that switches on a component later in creation order starts it in the same frame; one
// earlier in the order waits for the next frame (the first pass has gone past it).
TEST(SceneFrame, AStartThatSwitchesOthersOnStartsThoseLaterInOrderAtOnce) {
    struct Switcher : Component {
        std::vector<Component*> targets;
        void Start() override {
            for (Component* t : targets) t->SetEnabled(true);
        }
    };
    Scene scene;
    Stepper& earlier = scene.CreateObject("earlier").AddComponent<Stepper>();
    Switcher& sw = scene.CreateObject("switcher").AddComponent<Switcher>();
    Stepper& later = scene.CreateObject("later").AddComponent<Stepper>();
    earlier.SetEnabled(false);
    later.SetEnabled(false);
    sw.targets = {&earlier, &later};
    scene.AwakePending();
    scene.Frame(InputState{});
    EXPECT_EQ(later.starts, 1);
    EXPECT_EQ(later.updates, 1);
    EXPECT_EQ(earlier.starts, 0);
    scene.Frame(InputState{});
    EXPECT_EQ(earlier.starts, 1);
    EXPECT_EQ(earlier.updates, 1);
}

// Buttons are known from their creation; a removed one is never asked again.
TEST(SceneButtons, ARemovedButtonIsForgotten) {
    Scene scene;
    GameObject& camObj = scene.CreateObject("camera");
    Camera& cam = camObj.AddComponent<Camera>();
    scene.SetMainCamera(&cam);
    GameObject& kept = scene.CreateObject("kept");
    kept.AddComponent<Button>();
    GameObject& gone = scene.CreateObject("gone");
    gone.AddComponent<Button>();
    scene.AwakePending();
    auto names = [&] {
        std::vector<std::string> out;
        scene.ForEachButton([&](Button& b) { out.push_back(b.Object().Name()); });
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"kept", "gone"}));
    scene.Destroy(gone);
    scene.Frame(InputState{});
    EXPECT_EQ(names(), (std::vector<std::string>{"kept"}));
    InputState press;
    press.pointerDown = press.pointerHeld = true;
    scene.Frame(press);  // routes the press over the buttons left
    EXPECT_EQ(names(), (std::vector<std::string>{"kept"}));
}

// Parts of a bulk stepper (components it steps itself, in one loop) and list components made in
// turn: every frame steps them all in creation order, and the stepper's late step follows every
// LateUpdate.
TEST(SceneFrame, ABulkStepperStepsItsPartsInCreationOrderAmongTheUpdates) {
    struct Parts : BulkStepper {
        Journal* journal = nullptr;
        std::vector<std::pair<std::uint64_t, std::string>> parts;  // serial, name; in creation order
        std::size_t cursor = 0;
        void Next() { nextSerial = cursor < parts.size() ? parts[cursor].first : NONE; }
        void BeginUpdates() override {
            cursor = 0;
            Next();
        }
        void UpdateBefore(std::uint64_t serial) override {
            for (; cursor < parts.size() && parts[cursor].first < serial; ++cursor)
                journal->calls.push_back(parts[cursor].second + ".Update");
            Next();
        }
        void LateUpdate() override { journal->calls.push_back("parts.LateUpdate"); }
    };
    Journal j;
    Scene scene;
    auto owned = std::make_unique<Parts>();
    Parts& parts = *owned;
    parts.journal = &j;
    scene.SetBulkStepper(std::move(owned));
    // Parts are plain components: the stepper, not the scene, steps them.
    auto part = [&](const char* name) {
        parts.parts.emplace_back(scene.CreateObject(name).AddComponent<Component>().Serial(), name);
    };
    auto probe = [&](const char* name) { scene.CreateObject(name).AddComponent<Probe>(j, name); };
    part("p1");
    probe("a");
    part("p2");
    part("p3");
    probe("b");
    probe("c");
    part("p4");
    scene.AwakePending();
    scene.Frame(InputState{});  // the starts
    j.calls.clear();
    scene.Frame(InputState{});
    EXPECT_EQ(j.calls, (std::vector<std::string>{"p1.Update", "a.Update", "p2.Update", "p3.Update", "b.Update",
                                                 "c.Update", "p4.Update", "a.LateUpdate", "b.LateUpdate",
                                                 "c.LateUpdate", "parts.LateUpdate"}));
}

// The engine's drawing classes never step, and are kept out of the frame lists; a class built on one
// keeps the steps it has.
TEST(SceneFrame, AClassBuiltOnADrawingOneKeepsItsOwnSteps) {
    struct Glowing : SpriteRenderer {
        int updates = 0, lates = 0;
        void Update() override { ++updates; }
        void LateUpdate() override { ++lates; }
    };
    Scene scene;
    GameObject& o = scene.CreateObject("o");
    o.AddComponent<SpriteRenderer>().SetEnabled(false);  // never started: it stays out all the same
    Glowing& glowing = o.AddComponent<Glowing>();
    scene.AwakePending();
    for (int i = 0; i < 3; ++i) scene.Frame(InputState{});
    EXPECT_EQ(glowing.updates, 3);
    EXPECT_EQ(glowing.lates, 3);
}

// What a component draws is told once, when it is added; a class made from a drawing one draws as it.
TEST(SceneComponents, EachDrawingComponentIsToldApartWhenAdded) {
    struct Glowing : SpriteRenderer {};
    Scene scene;
    GameObject& o = scene.CreateObject("o");
    const struct {
        Component& component;
        DrawnAs drawn;
    } cases[] = {
        {o.AddComponent<SpriteRenderer>(), DrawnAs::Sprite}, {o.AddComponent<ShapeRenderer>(), DrawnAs::Shape},
        {o.AddComponent<Text>(), DrawnAs::Text},             {o.AddComponent<UIImage>(), DrawnAs::Image},
        {o.AddComponent<Glowing>(), DrawnAs::Sprite},        {o.AddComponent<Button>(), DrawnAs::Nothing},
        {o.AddComponent<Stepper>(), DrawnAs::Nothing},
    };
    for (const auto& c : cases) EXPECT_EQ(c.component.Drawn(), c.drawn);
}

}  // namespace
}  // namespace cr
