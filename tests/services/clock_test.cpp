#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "platform/scene.h"
#include "services/local_clock.h"

namespace cr {
namespace {

// The frame clock counts frames, not the frame times the backend reports: a headless run and its replay
// must read the same local time at the same frame whatever the frames' lengths were.
TEST(FrameClockTest, ReadsTheFrameCountFromAFixedStart) {
    Scene scene;
    FrameClock clock(scene, 1000.0);
    EXPECT_EQ(clock.NowSeconds(), 1000.0);
    for (int i = 0; i < 60; ++i) scene.Frame(i % 2 ? 0.3f : 0.001f, InputState{});
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), 1001.0);
    for (int i = 0; i < 3540; ++i) scene.Frame(InputState{});
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), 1060.0);
}

TEST(FrameClockTest, TwoClocksOnTheSameFramesAgreeExactly) {
    Scene a, b;
    FrameClock ca(a), cb(b);
    for (int i = 0; i < 1000; ++i) {
        a.Frame(1.0f / 60.0f, InputState{});
        b.Frame(1.0f / 30.0f, InputState{});
    }
    EXPECT_EQ(ca.NowSeconds(), cb.NowSeconds());
    EXPECT_NEAR(ca.NowSeconds() - FrameClock::DEFAULT_START, 1000.0 / 60.0, 1e-6);
}

TEST(SystemClockTest, GivesSecondsSinceTheEpoch) {
    SystemClock clock;
    const double expected = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(clock.NowSeconds(), expected, 5.0);
}

}  // namespace
}  // namespace cr
