// Text through the window backend: rasterised once per string and size, tinted at draw time, dropped
// when unused, placed by its alignment, and able to show the "∞" the game uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text_metrics.h"
#include "sdl/sdl_fixture.h"

namespace cr::sdl::test {
namespace {

class TextTest : public OffScreenTest {
protected:
    void SetUp() override {
        OffScreenTest::SetUp();
        Open();
    }
    DrawList ListWith(const std::string& text, float fontSize = 0.5f, Color color = {1, 1, 1, 1},
                      TextAlign align = TextAlign::Center, Vec3 at = {}) {
        DrawList list = EmptyList();
        DrawItem& d = list.items.emplace_back();
        d.kind = DrawKind::Text;
        d.text = &text;
        d.fontSize = fontSize;
        d.color = color;
        d.align = align;
        d.position = at;
        return list;
    }

    // Columns and rows of the frame holding lit pixels: the ink of what was drawn.
    struct Ink {
        int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
        bool Any() const { return maxX >= 0; }
    };
    static Ink InkOf(const FramePixels& f) {
        Ink ink;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (f.At(x, y)[0] > 128 || f.At(x, y)[1] > 128) {
                    ink.minX = std::min(ink.minX, x);
                    ink.maxX = std::max(ink.maxX, x);
                    ink.minY = std::min(ink.minY, y);
                    ink.maxY = std::max(ink.maxY, y);
                }
        return ink;
    }
};

TEST_F(TextTest, SameStringIsRenderedOnceWhateverItsColour) {
    const std::string score = "x 3 \u221E";
    for (int frame = 0; frame < 100; ++frame) {
        const float t = frame / 100.0f;
        backend->Draw(ListWith(score, 0.5f, {t, 1 - t, 0.5f, 0.5f + t / 2}));
    }
    EXPECT_EQ(backend->Texts().Renders(), 1u);
    EXPECT_EQ(backend->Texts().Size(), 1u);

    // Another size or weight is another picture.
    backend->Draw(ListWith(score, 0.8f));
    DrawList bold = ListWith(score);
    bold.items[0].bold = true;
    backend->Draw(bold);
    EXPECT_EQ(backend->Texts().Renders(), 3u);
}

TEST_F(TextTest, TintColoursTheGlyphs) {
    const std::string word = "WWW";
    const FramePixels frame = DrawAndRead(ListWith(word, 1.0f, {0, 1, 0, 1}));
    int green = 0, red = 0;
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
        if (frame.rgba[i + 1] > 200) ++green;
        if (frame.rgba[i] > 40) ++red;
    }
    EXPECT_GT(green, 200);
    EXPECT_EQ(red, 0);
}

TEST_F(TextTest, StringsNoLongerDrawnAreDropped) {
    // A score changing every frame: each value is drawn once and then never again.
    std::vector<std::string> scores;
    for (int i = 0; i < 1000; ++i) scores.push_back(std::to_string(i * 7));
    std::size_t most = 0;
    for (const std::string& s : scores) {
        backend->Draw(ListWith(s));
        most = std::max(most, backend->Texts().Size());
    }
    EXPECT_EQ(backend->Texts().Renders(), 1000u);
    EXPECT_LE(most, TextCache::KEEP_FRAMES + 40) << "the cache grows with every string ever drawn";
    EXPECT_GT(most, 1u);
}

TEST_F(TextTest, InfinitySignHasAGlyph) {
    FontSet fonts;
    std::string error;
    ASSERT_TRUE(fonts.Open("", error)) << error;
    TTF_Font* font = fonts.Get(40, false);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x221E)) << "the default font has no infinity sign";
    const std::string infinity = "\u221E";
    const Ink ink = InkOf(DrawAndRead(ListWith(infinity, 1.0f)));
    ASSERT_TRUE(ink.Any());
    // The sign is wider than high; a missing-glyph box would not be.
    EXPECT_GT(ink.maxX - ink.minX, (ink.maxY - ink.minY) * 3 / 2);
}

// The widths the layout works with (platform/text_metrics.h) are the rasteriser's own, kerning and
// whole-pixel advances included, to a few per cent at the sizes the game draws: a fitted text fills its
// box and is not cut.
TEST_F(TextTest, LayoutWidthsAreTheRasterisersOwn) {
    FontSet fonts;
    std::string error;
    ASSERT_TRUE(fonts.Open("", error)) << error;
    const char* texts[] = {"Reach 25000 points!", "Heal the ring to full!", "Level 42 completed!",
                           "Share anonymous play statistics", "\u00A9 2026 Chroma Ring team", "x 12", "\u221E",
                           "WAVE AVATAR Tokyo"};
    for (const int px : {24, 48, 96}) {
        for (const bool bold : {false, true}) {
            TTF_Font* font = fonts.Get(px, bold);
            ASSERT_NE(font, nullptr);
            for (const char* text : texts) {
                int w = 0, h = 0;
                ASSERT_EQ(TTF_SizeUTF8(font, text, &w, &h), 0);
                const float ours = TextWidthEms(text, bold) * static_cast<float>(px);
                EXPECT_NEAR(ours, static_cast<float>(w), std::max(2.0f, 0.03f * static_cast<float>(w)))
                    << text << " at " << px << " px" << (bold ? " bold" : "");
                EXPECT_NEAR(TEXT_LINE_HEIGHT * static_cast<float>(px), static_cast<float>(h), 1.5f) << text;
            }
        }
    }
}

struct AlignCase {
    const char* name;
    TextAlign align;
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class AlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

// About the object's x (here x = 1 unit = pixel 366) and centred on its y (pixel 480).
TEST_P(AlignTest, TextSitsOnItsSideOfThePosition) {
    const std::string word = "HHHH";
    const Ink ink = InkOf(DrawAndRead(ListWith(word, 0.6f, {1, 1, 1, 1}, GetParam().align, {1, 0, 0})));
    ASSERT_TRUE(ink.Any());
    const int x = 366;
    switch (GetParam().align) {
        case TextAlign::Left:
            EXPECT_NEAR(ink.minX, x, 8);
            break;
        case TextAlign::Right:
            EXPECT_NEAR(ink.maxX, x, 8);
            break;
        case TextAlign::Center:
            EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, x, 3);
            break;
    }
    EXPECT_GT(ink.maxX - ink.minX, 80) << "four letters at 58 px are wider than that";
    // Capitals sit a little above the middle of a line, which also leaves room below for descenders.
    EXPECT_LT(ink.minY, 480);
    EXPECT_GT(ink.maxY, 480);
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 480, 8);
}

INSTANTIATE_TEST_SUITE_P(Alignments, AlignTest,
                         ::testing::Values(AlignCase{"left", TextAlign::Left}, AlignCase{"center", TextAlign::Center},
                                           AlignCase{"right", TextAlign::Right}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, FontSizeIsALineHeightInWorldUnits) {
    const std::string word = "H";
    const Ink small = InkOf(DrawAndRead(ListWith(word, 0.5f)));
    const Ink large = InkOf(DrawAndRead(ListWith(word, 1.0f)));
    ASSERT_TRUE(small.Any() && large.Any());
    const double ratio = static_cast<double>(large.maxY - large.minY + 1) / (small.maxY - small.minY + 1);
    EXPECT_NEAR(ratio, 2.0, 0.15);
    // A capital H is about 0.73 of the size: 0.5 units is 48 px.
    EXPECT_NEAR(small.maxY - small.minY + 1, 0.73 * 48, 4);
}

TEST_F(TextTest, LinesBreakAtNewlines) {
    const std::string one = "HH", two = "HH\nHH";
    const Ink single = InkOf(DrawAndRead(ListWith(one)));
    const Ink twice = InkOf(DrawAndRead(ListWith(two)));
    EXPECT_GT(twice.maxY - twice.minY, 2 * (single.maxY - single.minY));
    EXPECT_NEAR(twice.maxX - twice.minX, single.maxX - single.minX, 2);
}

}  // namespace
}  // namespace cr::sdl::test
