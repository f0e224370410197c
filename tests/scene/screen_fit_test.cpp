// How much of the world the camera sees on each shape of screen: the designed 9:16 view exactly where
// the screen is 9:16 (so play there is what it always was), otherwise the least view that keeps the
// content box whole inside the safe area with a margin of 4 % of the screen's width.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scene/screen_fit.h"

namespace cr::scene {
namespace {

TEST(ScreenFit, NineBySixteenWithNothingCutOffIsTheDesignedView) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{720, 1280}}) {
        const ScreenFit fit = FitScreen(w, h, {});
        EXPECT_EQ(fit.orthographicSize, DESIGN_ORTHOGRAPHIC_SIZE) << w << "x" << h;
        EXPECT_FLOAT_EQ(fit.TopRoom(), 0);
        EXPECT_FLOAT_EQ(fit.usableLeft, -CONTENT_HALF_WIDTH);
    }
}

TEST(ScreenFit, EveryShapeKeepsTheContentBoxInsideTheSafeAreaAndSeesNoMoreThanItMust) {
    const struct {
        const char* name;
        int w, h;
        Rect safe;
        float width;  // the view's width, when the shape settles it (0: not checked)
    } cases[] = {
        {"1080x2400: as wide as 9:16, taller", 1080, 2400, {}, DESIGN_WIDTH},
        {"1080x2640 (9:22)", 1080, 2640, {}, DESIGN_WIDTH},
        {"1170x2532", 1170, 2532, {}, DESIGN_WIDTH},
        {"1536x2048 tablet", 1536, 2048, {}, 0},
        {"1920x1080 landscape", 1920, 1080, {}, 0},
        {"1080x1920 with a status bar and a gesture bar", 1080, 1920, {0, 96, 1080, 1920 - 96 - 132}, 0},
        {"1170x2532 with a notch", 1170, 2532, {0, 141, 1170, 2532 - 141 - 102}, 0},
        {"2400x1080 with a camera on the left", 2400, 1080, {110, 0, 2290, 1080}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenFit fit = FitScreen(c.w, c.h, c.safe);
        const float eps = 1e-3f;
        EXPECT_NEAR(fit.viewHeight, 2 * fit.orthographicSize, eps);
        EXPECT_NEAR(fit.viewWidth / fit.viewHeight, static_cast<float>(c.w) / static_cast<float>(c.h), eps);
        EXPECT_NEAR(fit.margin, 0.04f * fit.viewWidth, eps);
        EXPECT_GE(fit.usableTop, CONTENT_HALF_HEIGHT - eps);
        EXPECT_LE(fit.usableBottom, -CONTENT_HALF_HEIGHT + eps);
        EXPECT_LE(fit.usableLeft, -CONTENT_HALF_WIDTH + eps);
        EXPECT_GE(fit.usableRight, CONTENT_HALF_WIDTH - eps);
        // The least such view: one side of the content box touches the usable part, unless the view is
        // the designed one already.
        const float slack = std::min({fit.usableTop - CONTENT_HALF_HEIGHT, -CONTENT_HALF_HEIGHT - fit.usableBottom,
                                      -CONTENT_HALF_WIDTH - fit.usableLeft, fit.usableRight - CONTENT_HALF_WIDTH});
        if (fit.orthographicSize > DESIGN_ORTHOGRAPHIC_SIZE) {
            EXPECT_NEAR(slack, 0, eps);
        }
        EXPECT_GE(fit.orthographicSize, DESIGN_ORTHOGRAPHIC_SIZE);
        if (c.width > 0) {
            EXPECT_NEAR(fit.viewWidth, c.width, eps);
        }
    }
}

TEST(ScreenFit, ATallScreenGivesTheHudRoomAboveTheContentBox) {
    const ScreenFit tall = FitScreen(1080, 2400, {});
    EXPECT_NEAR(tall.TopRoom(), tall.orthographicSize - tall.margin - CONTENT_HALF_HEIGHT, 1e-4f);
    EXPECT_GT(tall.TopRoom(), 1.0f);
    EXPECT_NEAR(tall.TopRoom(), tall.BottomRoom(), 1e-4f);
    // A notch takes its room from the top only.
    const ScreenFit notch = FitScreen(1080, 2400, {0, 120, 1080, 2280});
    EXPECT_LT(notch.TopRoom(), notch.BottomRoom());
}

}  // namespace
}  // namespace cr::scene
