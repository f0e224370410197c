// The palette check: the colour science it stands on, and the warnings it gives for colour sets.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/color_vision.h"
#include "app/palette_check.h"
#include "ring/gyro.h"

namespace cr::app {
namespace {

Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// The ring's default palette, as levels index it.
const Gyro DEFAULT_RING;
Color Palette(std::size_t i) { return DEFAULT_RING.availableColors.at(i); }

// The worked examples of Sharma, Wu & Dalal 2005 ("The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data and mathematical observations"), chosen to reach the
// formula's awkward branches: hue angles either side of 0 and 180 degrees, hueless colours, blues.
TEST(ColorVision, Ciede2000AgreesWithThePublishedTestData) {
    const struct {
        Lab x, y;
        double expected;
    } cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, -1, 2}, {50, 0, 0}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{50, -0.001, 2.49}, {50, 0.0009, -2.49}, 4.8045},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
        {{50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x.L << " " << c.x.a << " " << c.x.b << " / " << c.y.L << " " << c.y.a
                                          << " " << c.y.b);
        EXPECT_NEAR(DeltaE2000(c.x, c.y), c.expected, 5e-5);
    }
}

TEST(ColorVision, SrgbToCielabHitsTheD65WhiteAndKnownPrimaries) {
    const struct {
        Color c;
        Lab expected;
    } cases[] = {
        {{1, 1, 1, 1}, {100, 0, 0}},
        {{0, 0, 0, 1}, {0, 0, 0}},
        {{1, 0, 0, 1}, {53.24, 80.09, 67.20}},
        {{0, 1, 0, 1}, {87.73, -86.18, 83.18}},
        {{0, 0, 1, 1}, {32.30, 79.19, -107.86}},
    };
    for (const auto& c : cases) {
        const Lab lab = ToLab(c.c);
        EXPECT_NEAR(lab.L, c.expected.L, 0.05);
        EXPECT_NEAR(lab.a, c.expected.a, 0.05);
        EXPECT_NEAR(lab.b, c.expected.b, 0.05);
    }
}

// What each simulation must keep and what it must lose, as the three dichromacies are known to do.
TEST(ColorVision, EachDichromacyKeepsGreysAndLosesItsOwnAxis) {
    for (ColorVision v : ALL_DICHROMACIES) {
        SCOPED_TRACE(std::string(ColorVisionName(v)));
        for (float g : {0.0f, 0.2f, 0.5f, 1.0f}) {
            const Color seen = SimulateColorVision({g, g, g, 0.5f}, v);
            EXPECT_NEAR(seen.r, g, 2e-3f);
            EXPECT_NEAR(seen.g, g, 2e-3f);
            EXPECT_NEAR(seen.b, g, 2e-3f);
            EXPECT_EQ(seen.a, 0.5f);
        }
    }
    auto apart = [](Color a, Color b, ColorVision v) {
        return DeltaE2000(ToLab(SimulateColorVision(a, v)), ToLab(SimulateColorVision(b, v)));
    };
    // Yellow and green: one and the same to both red-green dichromacies, plainly apart to a tritanope.
    const Color yellow = Palette(1), green = Palette(3);
    EXPECT_LT(apart(yellow, green, ColorVision::Protanopia), 2);
    EXPECT_LT(apart(yellow, green, ColorVision::Deuteranopia), 6);
    EXPECT_GT(apart(yellow, green, ColorVision::Tritanopia), 30);
    // Blue and green stay apart for everyone.
    for (ColorVision v : ALL_DICHROMACIES) EXPECT_GT(apart(Palette(2), green, v), 40) << ColorVisionName(v);
}

TEST(PaletteCheck, FlagsRedAndGreenForDeuteranopiaWithTheLevelTheColoursAndTheDistance) {
    const std::vector<std::string> lines = PaletteWarnings(3, {Palette(0), Palette(3)});
    const std::vector<std::string> messages = PaletteMessages({Palette(0), Palette(3)});
    // Protanopia first, then deuteranopia; a tritanope tells red from green.
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < 2; ++i) {
        const ColorVision v = i == 0 ? ColorVision::Protanopia : ColorVision::Deuteranopia;
        char distance[16];
        std::snprintf(distance, sizeof distance, "%.1f", ClosestInPlay(Palette(0), Palette(3), v));
        EXPECT_EQ(lines[i], "warning: level 3: COLOR_SET: red and green are hard to tell apart with " +
                                std::string(ColorVisionName(v)) + " (ΔE " + distance + ")");
        EXPECT_EQ(lines[i], "warning: level 3: " + messages.at(i)) << "the lines are the messages with the level";
    }
    EXPECT_LT(ClosestInPlay(Palette(0), Palette(3), ColorVision::Deuteranopia), HARD_TO_TELL_APART);
    EXPECT_GT(ClosestInPlay(Palette(0), Palette(3), ColorVision::Tritanopia), HARD_TO_TELL_APART);
}

// Red and green differ for a deuteranope in lightness only, and the ring darkens a hurt arc: the check
// compares a ball against an arc at every depth the ring shows, not only at full strength.
TEST(PaletteCheck, ADifferenceInLightnessAloneDoesNotCount) {
    const Color red = Palette(0), green = Palette(3);
    const double atFull =
        DeltaE2000(ToLab(SimulateColorVision(red, ColorVision::Deuteranopia)),
                   ToLab(SimulateColorVision(green, ColorVision::Deuteranopia)));
    EXPECT_GT(atFull, HARD_TO_TELL_APART);
    EXPECT_LT(ClosestInPlay(red, green, ColorVision::Deuteranopia), 5);
    // The closest is never further than at full strength, and the order of the two does not matter.
    for (ColorVision v : ALL_DICHROMACIES)
        for (const auto& [a, b] : {std::pair{red, green}, {Palette(1), Palette(4)}, {Palette(2), Rgb(230, 159, 0)}}) {
            const double full = DeltaE2000(ToLab(SimulateColorVision(a, v)), ToLab(SimulateColorVision(b, v)));
            EXPECT_LE(ClosestInPlay(a, b, v), full + 1e-9);
            EXPECT_DOUBLE_EQ(ClosestInPlay(a, b, v), ClosestInPlay(b, a, v));
        }
}

TEST(PaletteCheck, ColourSetsAndTheirWarnings) {
    // Bluish green, yellow and reddish purple of Okabe & Ito's colour-universal-design palette, with blue.
    const std::vector<Color> wellApart{Rgb(0, 158, 115), Rgb(240, 228, 66), Rgb(204, 121, 167), Rgb(0, 0, 255)};
    const struct {
        const char* name;
        std::vector<Color> colorSet;
        std::vector<std::string> expectedPairs;  // "first and second with vision", in order
    } cases[] = {
        {"four well apart", wellApart, {}},
        {"red and blue", {Palette(0), Palette(2)}, {}},
        {"one colour", {Palette(0)}, {}},
        {"none", {}, {}},
        {"the same colour twice is the level check's to report", {Palette(2), Palette(2)}, {}},
        {"the ring's first four",
         {Palette(0), Palette(1), Palette(2), Palette(3)},
         {"red and yellow with protanopia", "red and yellow with deuteranopia", "red and green with protanopia",
          "red and green with deuteranopia", "yellow and green with protanopia", "yellow and green with deuteranopia"}},
        {"blue and magenta", {Palette(2), Palette(4)}, {"blue and magenta with protanopia"}},
        {"a colour without a name", {Rgb(230, 159, 0), Rgb(240, 228, 66)},
         {"#E69F00 and #F0E442 with protanopia", "#E69F00 and #F0E442 with deuteranopia"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> pairs;
        for (const std::string& m : PaletteMessages(c.colorSet)) {
            ASSERT_TRUE(m.starts_with("COLOR_SET: ")) << m;
            const std::size_t hard = m.find(" are hard to tell apart with "), open = m.find(" (ΔE ");
            ASSERT_NE(hard, std::string::npos) << m;
            ASSERT_NE(open, std::string::npos) << m;
            pairs.push_back(m.substr(11, hard - 11) + " with " + m.substr(hard + 29, open - hard - 29));
        }
        EXPECT_EQ(pairs, c.expectedPairs);
    }
}

TEST(PaletteCheck, NamesThePalettesColoursAndWritesOthersInHex) {
    const struct {
        Color c;
        const char* name;
    } cases[] = {
        {Palette(0), "red"},        {Palette(1), "yellow"},        {Palette(2), "blue"},
        {Palette(3), "green"},      {Palette(4), "magenta"},       {Rgb(255, 255, 0), "yellow"},
        {Rgb(254, 0, 0), "#FE0000"}, {Rgb(0, 114, 178), "#0072B2"}, {{1.2f, -0.1f, 0.5f, 1}, "#FF0080"},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorName(c.c), c.name);
}

}  // namespace
}  // namespace cr::app
