#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene.h"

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

}  // namespace
}  // namespace cr
