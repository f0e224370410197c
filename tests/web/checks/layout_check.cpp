// The canvas box on phones and desktop windows, and the frame clock that stands still in a hidden tab.
#include "platform/web/pausable_clock.h"
#include "platform/web/web_backend.h"

#include <gtest/gtest.h>

namespace {

using cr::web::FitBox;
using cr::web::PausableClock;
using cr::web::WebBackend;

// The bounds follow from the two cases below: 810/1080 = 0.75 at most, 300/750 = 0.4 at least.
// These phones lie between them, 768x1024 exactly on the upper one, so the box is the window
// itself.
TEST(CanvasBox, APortraitPhoneIsFilled) {
    for (auto [w, h] : {std::pair{412.0, 839.0}, {360.0, 800.0}, {390.0, 844.0}, {768.0, 1024.0}}) {
        const auto box = FitBox(w, h, WebBackend::MIN_ASPECT, WebBackend::MAX_ASPECT);
        EXPECT_DOUBLE_EQ(box.width, w);
        EXPECT_DOUBLE_EQ(box.height, h);
    }
}

// 1920/1080 is about 1.78, over the maximum, so the height stays and the width becomes 1080 *
// 0.75.
TEST(CanvasBox, AWideWindowGetsAPortraitBoxAsHighAsItIs) {
    const auto box = FitBox(1920, 1080, WebBackend::MIN_ASPECT, WebBackend::MAX_ASPECT);
    EXPECT_DOUBLE_EQ(box.height, 1080);
    EXPECT_DOUBLE_EQ(box.width, 810);
}

// 300/1000 = 0.3 is under the minimum, so the width stays and the height becomes 300 / 0.4.
TEST(CanvasBox, AVeryTallScreenGetsABoxAsWideAsItIs) {
    const auto box = FitBox(300, 1000, WebBackend::MIN_ASPECT, WebBackend::MAX_ASPECT);
    EXPECT_DOUBLE_EQ(box.width, 300);
    EXPECT_DOUBLE_EQ(box.height, 750);
}

TEST(CanvasBox, AfterTheStartTheGamesAspectIsKept) {
    // A phone turned to landscape keeps the portrait game, letterboxed.
    const double aspect = 1082.0 / 2202.0;
    // Equal bounds leave one possible ratio; here the box is about 202 wide.
    const auto box = FitBox(839, 412, aspect, aspect);
    EXPECT_DOUBLE_EQ(box.height, 412);
    EXPECT_NEAR(box.width / box.height, aspect, 1e-12);
    EXPECT_DOUBLE_EQ(FitBox(0, 412, aspect, aspect).width, 0);
}

TEST(FrameClock, MeasuresFramesButNotTheTimeAway) {
    PausableClock clock;
    EXPECT_FLOAT_EQ(clock.NextFrame(1000), PausableClock::FIRST_FRAME);
    EXPECT_FLOAT_EQ(clock.NextFrame(1016), 0.016f);
    clock.Pause(1020);
    // If it moved the pause to 5000, the next frame would measure 3.994 s instead of 0.014.
    clock.Pause(5000);  // a second pause changes nothing
    EXPECT_TRUE(clock.Paused());
    clock.Resume(61020);  // a minute hidden
    EXPECT_FALSE(clock.Paused());
    EXPECT_FLOAT_EQ(clock.NextFrame(61030), 0.014f) << "only the 4 ms before and the 10 ms after";
    EXPECT_FLOAT_EQ(clock.NextFrame(61030), 0.0f);
    EXPECT_FLOAT_EQ(clock.NextFrame(61000), 0.0f) << "a clock going back gives no negative frame";
}

TEST(FrameClock, AFrameWhilePausedResumesTheClock) {
    PausableClock clock;
    clock.NextFrame(0);
    clock.Pause(100);
    // Without a Resume, the 100 ms before the pause count and the 800 after it do not.
    EXPECT_FLOAT_EQ(clock.NextFrame(900), 0.1f);
    EXPECT_FALSE(clock.Paused());
}

}  // namespace
