// The colours the game shows (the scene's palette, which replaces the ring's default list): each keeps
// the hue its palette index names, so level files keep their meaning, and every two of them stay apart
// for each dichromacy as far as five colours allow, far further than the pure primaries did.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/color_vision.h"
#include "app/palette_check.h"
#include "ring/gyro.h"
#include "scene/ring_art.h"

namespace cr::app {
namespace {

// Hue angle of an sRGB colour, degrees in [0, 360).
double HueOf(Color c) {
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    if (d == 0) return 0;
    double h = mx == c.r ? std::fmod((c.g - c.b) / d, 6.0) : mx == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

TEST(GamePalette, EachIndexKeepsTheHueItsDefaultColourNames) {
    const struct {
        const char* name;
        double from, to;  // hue window, degrees; from > to wraps through 0
    } families[] = {
        {"red", 340, 20}, {"yellow", 38, 62}, {"blue", 195, 235}, {"green", 115, 180}, {"magenta", 280, 330},
    };
    const Gyro ring;  // the default list the level files were written for
    ASSERT_EQ(scene::RING_PALETTE.size(), ring.availableColors.size());
    for (std::size_t i = 0; i < scene::RING_PALETTE.size(); ++i) {
        SCOPED_TRACE(families[i].name);
        EXPECT_EQ(ColorName(ring.availableColors[i]), families[i].name);
        const double h = HueOf(scene::RING_PALETTE[i]), from = families[i].from, to = families[i].to;
        EXPECT_TRUE(from < to ? h >= from && h <= to : h >= from || h <= to) << h;
        // Vivid, not a tint or a grey: the colour is the message.
        const Color c = scene::RING_PALETTE[i];
        const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
        EXPECT_GT((mx - mn) / mx, 0.55f);
    }
}

// Five colours cannot all be far apart for a protanope or deuteranope, who see one axis of hue: the
// floor here is what this palette reaches (its closest pair, blue and magenta for a protanope, about
// 4.5), and every pair the pure primaries left under 2 is now at least four times further.
TEST(GamePalette, EveryTwoColoursStayApartForEachDichromacy) {
    const Gyro ring;
    double closest = 1e9;
    for (std::size_t i = 0; i < scene::RING_PALETTE.size(); ++i)
        for (std::size_t j = i + 1; j < scene::RING_PALETTE.size(); ++j)
            for (ColorVision v : ALL_DICHROMACIES) {
                const double now = ClosestInPlay(scene::RING_PALETTE[i], scene::RING_PALETTE[j], v);
                const double before = ClosestInPlay(ring.availableColors[i], ring.availableColors[j], v);
                SCOPED_TRACE(ColorName(ring.availableColors[i]) + " and " + ColorName(ring.availableColors[j]) +
                             " with " + std::string(ColorVisionName(v)));
                EXPECT_GE(now, 4.0);
                if (before < 2) {
                    EXPECT_GE(now, 4 * before + 4) << "was " << before;
                }
                closest = std::min(closest, now);
                std::printf("%-8s %-8s %-13s %5.1f (was %5.1f)\n", ColorName(ring.availableColors[i]).c_str(),
                            ColorName(ring.availableColors[j]).c_str(), std::string(ColorVisionName(v)).c_str(), now,
                            before);
            }
    std::printf("closest pair: %.1f\n", closest);
}

}  // namespace
}  // namespace cr::app
