// When the page draws fewer pixels than the screen has, and when it goes back up.
#include "platform/web/resolution_governor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

namespace {

using cr::web::ResolutionGovernor;
using cr::web::ResolutionSettings;

constexpr double ON_TIME = 1000.0 / 60;
constexpr double LATE = 3 * ON_TIME;  // a frame missed twice

// Small windows and no warm-up, so each case reads as a few windows of frames.
ResolutionSettings Quick() {
    return ResolutionSettings{.minScale = 0.4, .window = 10, .windowsBeforeUp = 3, .warmupFrames = 0,
                              .settleFrames = 0};
}

// Feeds `windows` windows of frames whose interval is `ms(scale)`: a machine whose frame time depends on
// how many pixels it draws. Returns the scale after each window.
std::vector<double> Feed(ResolutionGovernor& g, int windows, const std::function<double(double)>& ms, int window = 10) {
    std::vector<double> scales;
    for (int w = 0; w < windows; ++w) {
        for (int f = 0; f < window; ++f) g.AddFrame(ms(g.Scale()));
        scales.push_back(g.Scale());
    }
    return scales;
}

TEST(Resolution, FramesOnTimeKeepEveryPixel) {
    ResolutionGovernor g(Quick());
    Feed(g, 20, [](double) { return ON_TIME; });
    EXPECT_EQ(g.Scale(), 1.0);
    EXPECT_TRUE(g.Holding());
    EXPECT_EQ(g.Steps(), 0);
}

TEST(Resolution, LateFramesStepDownUntilTheyAreOnTimeAndStayThere) {
    // Frame time in proportion to the pixels drawn (scale squared): on time from about 0.6 down.
    ResolutionGovernor g(Quick());
    const auto scales = Feed(g, 40, [](double s) { return s * s > 0.4 ? LATE : ON_TIME; });
    EXPECT_LT(g.Scale(), 0.64);
    EXPECT_GE(g.Scale(), 0.4);
    EXPECT_TRUE(g.Holding());
    EXPECT_FALSE(g.Settled());
    // A step up is tried after a while on time; it comes late and is undone, and not tried again.
    EXPECT_EQ(scales.back(), g.Scale());
    const int stepsAfterSettling = g.Steps();
    Feed(g, 40, [](double s) { return s * s > 0.4 ? LATE : ON_TIME; });
    EXPECT_EQ(g.Steps(), stepsAfterSettling) << "no see-saw between two sizes";
}

TEST(Resolution, TheLaterTheFramesTheBiggerTheStep) {
    // Frames that take k target intervals ask for about 1/sqrt(k) of the scale at once.
    for (auto [late, most, least] : {std::tuple{1.6, 0.8, 0.8}, {3.0, 0.64, 0.64}, {6.0, 0.52, 0.4}}) {
        ResolutionGovernor g(Quick());
        for (int f = 0; f < 10; ++f) g.AddFrame(late * ON_TIME);
        EXPECT_LE(g.Scale(), most + 1e-9) << late << " intervals a frame";
        EXPECT_GE(g.Scale(), least - 1e-9) << late << " intervals a frame";
        EXPECT_EQ(g.Steps(), 1);
    }
}

TEST(Resolution, NeverBelowTheFloorEvenWhenStillLate) {
    // Fewer pixels help, but not enough: the page draws its fewest, and says it does not hold 60.
    ResolutionGovernor g(Quick());
    Feed(g, 60, [](double s) { return 20 + 60 * s * s; });
    EXPECT_EQ(g.Scale(), 0.4);
    EXPECT_FALSE(g.Holding());
    EXPECT_FALSE(g.Settled());
}

TEST(Resolution, WhenFewerPixelsDoNotHelpItGoesBackToEveryPixelAndStops) {
    // Late whatever the size (a slow display, or a slow game step).
    ResolutionGovernor g(Quick());
    Feed(g, 30, [](double) { return LATE; });
    EXPECT_EQ(g.Scale(), 1.0);
    EXPECT_TRUE(g.Settled());
    const int steps = g.Steps();
    EXPECT_GE(steps, 2);
    Feed(g, 30, [](double) { return LATE; });
    EXPECT_EQ(g.Steps(), steps);
}

TEST(Resolution, ABusySpellStepsDownAndTheResolutionComesBackAfter) {
    ResolutionGovernor g(Quick());
    bool busy = true;
    Feed(g, 4, [&](double s) { return busy && s > 0.7 ? LATE : ON_TIME; });
    EXPECT_LT(g.Scale(), 1.0);
    busy = false;
    Feed(g, 30, [&](double s) { return busy && s > 0.7 ? LATE : ON_TIME; });
    EXPECT_EQ(g.Scale(), 1.0);
}

TEST(Resolution, StallsAndTheWarmUpCountNothing) {
    ResolutionSettings s = Quick();
    s.warmupFrames = 25;
    ResolutionGovernor g(s);
    // The start's slow frames, then a hidden tab's gap: neither is a late frame.
    for (int f = 0; f < 25; ++f) g.AddFrame(LATE);
    for (int f = 0; f < 50; ++f) g.AddFrame(f % 5 ? ON_TIME : 2000.0);
    EXPECT_EQ(g.Scale(), 1.0);
    EXPECT_TRUE(g.Holding());
    // After Restart, the late frames of the warm-up again count nothing.
    g.Restart();
    for (int f = 0; f < 25; ++f) g.AddFrame(LATE);
    EXPECT_EQ(g.Scale(), 1.0);
    for (int f = 0; f < 10; ++f) g.AddFrame(LATE);
    EXPECT_LT(g.Scale(), 1.0);
}

TEST(Resolution, AFewLateFramesInAWindowAreNotSlow) {
    // One late frame in ten is the share that still counts as keeping up; two are not.
    for (auto [lateEvery, stepsDown] : {std::pair{10, false}, {5, true}}) {
        ResolutionGovernor g(Quick());
        for (int f = 0; f < 10; ++f) g.AddFrame(f % lateEvery == 0 ? LATE : ON_TIME);
        EXPECT_EQ(g.Scale() < 1.0, stepsDown) << "one late frame in " << lateEvery;
    }
}

TEST(Resolution, AStartAtAnEarlierVisitsScaleIsWhereTheFramesBegin) {
    // Scales between steps go to the nearest step; none below the floor; nonsense starts at every pixel.
    for (auto [saved, expected] : {std::pair{0.64, 0.64}, {0.6, 0.64}, {0.45, 0.4096}, {0.1, 0.4}, {1.0, 1.0},
                                   {0.0, 1.0}, {-0.5, 1.0}, {std::nan(""), 1.0}}) {
        ResolutionGovernor g(Quick());
        g.StartAt(saved);
        EXPECT_NEAR(g.Scale(), expected, 1e-9) << "saved " << saved;
        EXPECT_EQ(g.Steps(), 0) << "a start is not a step";
    }
}

TEST(Resolution, ItRemembersTheScaleAWindowHeldSixtyAt) {
    // Nothing before a window has been on time; a window judged on time names its own scale, not the
    // one a step up goes on to try.
    ResolutionGovernor g(Quick());
    const auto pixels = [](double s) { return s * s > 0.4 ? LATE : ON_TIME; };
    Feed(g, 1, pixels);
    EXPECT_EQ(g.Remembered(), 0.0);
    Feed(g, 40, pixels);
    EXPECT_TRUE(g.Holding());
    EXPECT_EQ(g.Remembered(), g.Scale());
    EXPECT_LE(g.Remembered() * g.Remembered(), 0.4);

    // The next visit starts there and is on time from its first window.
    ResolutionGovernor next(Quick());
    next.StartAt(g.Remembered());
    EXPECT_EQ(next.Scale(), g.Scale());
    Feed(next, 1, pixels);
    EXPECT_TRUE(next.Holding());
    EXPECT_EQ(next.Steps(), 0);

    // A start at an earlier visit's step that is late even at the floor has no measure of every pixel
    // to say the pixels do not matter: it stays at the floor and says it is late.
    ResolutionGovernor floor(Quick());
    floor.StartAt(0.45);
    Feed(floor, 10, [](double) { return LATE; });
    EXPECT_EQ(floor.Scale(), 0.4);
    EXPECT_FALSE(floor.Holding());
    EXPECT_FALSE(floor.Settled());

    // Where fewer pixels do not help, every pixel is what is worth starting at.
    ResolutionGovernor stuck(Quick());
    Feed(stuck, 30, [](double) { return LATE; });
    EXPECT_TRUE(stuck.Settled());
    EXPECT_EQ(stuck.Scale(), 1.0);
    EXPECT_EQ(stuck.Remembered(), 1.0);
}

}  // namespace
