#include "platform/timers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/log.h"

namespace cr {
namespace {

constexpr float FRAME_DT = 1.0f / 60.0f;

// ---------------------------------------------------------------- the frame rule

struct FrameMode {
    bool beginFrames;       // the owner marks the top of every frame
    bool createBeforeStep;  // created in the frame's updates, before its Step; else after it
};

void PrintTo(const FrameMode& m, std::ostream* os) {
    *os << (m.beginFrames ? "frames marked, " : "frames by Step, ")
        << (m.createBeforeStep ? "created before the Step" : "created after the Step");
}

class TimerFrameRuleTest : public testing::TestWithParam<FrameMode> {
protected:
    // One frame of the loop; `during` runs where the mode says things get created.
    template <class Fn>
    void Frame(Fn during) {
        if (GetParam().beginFrames) timers.BeginFrame();
        if (GetParam().createBeforeStep) during();
        timers.Step(FRAME_DT);
        if (!GetParam().createBeforeStep) during();
    }
    void Frame() {
        Frame([] {});
    }
    // Runs `create` in frame 0, then frames 1, 2, ...; returns the first frame in whose Step `fired`
    // changed, or -1.
    template <class Create>
    int FiringFrame(Create create, const int& fired, int frames = 200) {
        Frame(create);
        if (fired != 0) return 0;
        for (int frame = 1; frame <= frames; ++frame) {
            Frame();
            if (fired != 0) return frame;
        }
        return -1;
    }

    TimerQueue timers;
};

TEST_P(TimerFrameRuleTest, WaitCreatedInFrameFFiresAfterItsFramesOfGameTime) {
    struct Case {
        double seconds;
        int frames;
    };
    // The end-of-game waits, the ad hook's 0.2 s, and a wait of nothing.
    const Case cases[] = {{0.2, 12}, {0.3, 18}, {1.0, 60}, {1.3, 78}, {0.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        int fired = 0;
        EXPECT_EQ(FiringFrame([&] { timers.After(1, c.seconds, [&] { ++fired; }); }, fired), c.frames);
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(timers.ActiveCount(), 0u);
    }
}

TEST_P(TimerFrameRuleTest, WaitCreatedInsideAStepCountsFromTheNextFrame) {
    int fired = 0;
    const int frame = FiringFrame(
        [&] {
            timers.After(1, 0.2, [&] { timers.After(1, 0.2, [&] { ++fired; }); });
        },
        fired);
    EXPECT_EQ(frame, 24);
}

TEST_P(TimerFrameRuleTest, EveryFrameRunsAtOnceThenFromTheNextFrame) {
    std::vector<float> dts;
    Frame([&] {
        timers.EveryFrame(1, [&](float dt) {
            dts.push_back(dt);
            return dts.size() == 4;
        });
        EXPECT_EQ(dts, std::vector<float>{0.0f});  // ran inside EveryFrame itself
    });
    EXPECT_EQ(dts, std::vector<float>{0.0f});  // not again in its own frame
    for (int frame = 1; frame <= 6; ++frame) Frame();
    EXPECT_EQ(dts, (std::vector<float>{0.0f, FRAME_DT, FRAME_DT, FRAME_DT}));
    EXPECT_EQ(timers.ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(TimerFrames, TimerFrameRuleTest,
                         testing::Values(FrameMode{true, true}, FrameMode{true, false}, FrameMode{false, false}),
                         [](const testing::TestParamInfo<FrameMode>& info) {
                             return std::string(info.param.beginFrames ? "MarkedFrames" : "StepFrames") +
                                    (info.param.createBeforeStep ? "CreatedBeforeStep" : "CreatedAfterStep");
                         });

// ---------------------------------------------------------------- waits and per-frame steps

TEST(TimerTest, WaitAddsUpUnevenFrames) {
    TimerQueue timers;
    int fired = 0;
    const auto id = timers.After(1, 0.25, [&] { ++fired; });
    timers.Step(0.1f);
    timers.Step(0.1f);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timers.IsPending(id));
    timers.Step(0.1f);
    EXPECT_EQ(fired, 1);
    timers.Step(1.0f);
    EXPECT_EQ(fired, 1);

    // 0.7f is a little short of 0.7: one frame of that length still ends a 0.7 s wait.
    timers.After(1, 0.7, [&] { ++fired; });
    timers.Step(0.7f);
    EXPECT_EQ(fired, 2);

    // One long frame covers a whole wait; a negative wait is reported and counts as none.
    log::Capture capture;
    timers.After(1, 0.5, [&] { ++fired; });
    timers.After(1, -1.0, [&] { ++fired; });
    EXPECT_TRUE(capture.Contains("negative"));
    timers.Step(0.75f);
    EXPECT_EQ(fired, 4);
}

TEST(TimerTest, EveryFrameStopsOnceDone) {
    TimerQueue timers;
    float shaken = 0;
    int calls = 0;
    // A shake: moves while its time is short of 0.05 s, then one last call that only ends it.
    timers.EveryFrame(1, [&](float dt) {
        ++calls;
        if (shaken >= 0.05f) return true;
        shaken += dt;
        return false;
    });
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 10; ++i) timers.Step(0.02f);
    EXPECT_EQ(calls, 1 + 3 + 1);
    EXPECT_EQ(timers.ActiveCount(), 0u);

    // Done at once: never runs again.
    int once = 0;
    const TimerQueue::TimerId id = timers.EveryFrame(1, [&](float) {
        ++once;
        return true;
    });
    EXPECT_FALSE(timers.IsPending(id));
    EXPECT_EQ(timers.ActiveCount(), 0u);
    timers.Step(FRAME_DT);
    EXPECT_EQ(once, 1);
}

TEST(TimerTest, CancelStopsAPendingStepAndIdsStayDistinct) {
    TimerQueue timers;
    int a = 0, b = 0;
    const auto idA = timers.After(1, 0.1, [&] { ++a; });
    const auto idB = timers.After(1, 0.1, [&] { ++b; });
    EXPECT_NE(idA, idB);
    timers.Cancel(idA);
    EXPECT_FALSE(timers.IsPending(idA));
    EXPECT_TRUE(timers.IsPending(idB));
    timers.Step(0.2f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    timers.Cancel(idB);  // already ran: nothing to cancel
    timers.Cancel(12345);
    EXPECT_EQ(timers.ActiveCount(), 0u);
}

TEST(TimerTest, KillOwnerDropsPendingSteps) {
    TimerQueue timers;
    std::vector<std::string> ran;
    timers.After(3, 0.1, [&] { ran.push_back("3 wait"); });
    timers.EveryFrame(3, [&](float) {
        ran.push_back("3 frame");
        return false;
    });
    timers.After(4, 0.1, [&] { ran.push_back("4 wait"); });
    timers.After(0, 0.1, [&] { ran.push_back("nobody's wait"); });
    ran.clear();
    timers.KillOwner(3);
    timers.KillOwner(0);  // nobody: drops nothing
    EXPECT_EQ(timers.ActiveCount(), 2u);
    for (int i = 0; i < 10; ++i) timers.Step(FRAME_DT);
    EXPECT_EQ(ran, (std::vector<std::string>{"4 wait", "nobody's wait"}));
}

// ---------------------------------------------------------------- code run from inside a Step

TEST(TimerReentrancyTest, StepsCreateAndCancelTimersThemselvesIncluded) {
    TimerQueue timers;
    std::vector<std::string> ran;
    TimerQueue::TimerId self = 0, later = 0;
    int selfCalls = 0;
    self = timers.EveryFrame(1, [&](float dt) {
        if (dt == 0) return false;
        ++selfCalls;
        timers.Cancel(self);
        timers.Cancel(later);
        timers.After(1, 0, [&] { ran.push_back("made inside"); });
        return false;  // cancelled anyway
    });
    timers.After(1, 0.5, [&] { ran.push_back("earlier wait"); });
    later = timers.After(1, 0, [&] { ran.push_back("cancelled"); });
    timers.Step(FRAME_DT);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_TRUE(ran.empty());  // the new wait counts from the next frame
    for (int i = 0; i < 40; ++i) timers.Step(FRAME_DT);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"made inside", "earlier wait"}));
    EXPECT_EQ(timers.ActiveCount(), 0u);
}

TEST(TimerReentrancyTest, StepKillsItsOwnOwner) {
    TimerQueue timers;
    std::vector<std::string> ran;
    timers.After(2, 0.1, [&] {
        ran.push_back("first");
        timers.KillOwner(2);
    });
    timers.After(2, 0.1, [&] { ran.push_back("second, same owner"); });
    timers.After(5, 0.1, [&] { ran.push_back("other owner"); });
    timers.Step(0.2f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "other owner"}));

    // The first run of a per-frame step may already drop it.
    int calls = 0;
    timers.EveryFrame(6, [&](float) {
        ++calls;
        timers.KillOwner(6);
        return false;
    });
    EXPECT_EQ(timers.ActiveCount(), 0u);
    timers.Step(FRAME_DT);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace cr
