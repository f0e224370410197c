// The CPU painter: what it draws for each kind of item, and that it makes a stamp once and keeps it
// only while the item looks the same (moving or fading an item reuses it), within its memory budget.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/image.h"
#include "platform/draw/soft_painter.h"

namespace cr::soft {
namespace {

// White glyph boxes: each string is a solid block `width` x `height` pixels.
class BlockText final : public TextRaster {
public:
    int width = 6, height = 4;
    const TextPixels* Pixels(const std::string& text, int, bool, TextAlign) override {
        if (text != last_) {
            last_ = text;
            pixels_.assign(static_cast<std::size_t>(width * height), 0xFFFFFFFFu);
            view_ = {.serial = ++serial_, .pixels = pixels_.data(), .width = width, .height = height, .stride = width};
        }
        return &view_;
    }

private:
    std::string last_;
    std::vector<std::uint32_t> pixels_;
    TextPixels view_;
    std::uint64_t serial_ = 0;
};

class SoftPainterTest : public ::testing::Test {
protected:
    // 100 x 200 pixels over 10 world units of height: 20 pixels a unit, (0, 0) at pixel (50, 100).
    static constexpr int FRAME_W = 100, FRAME_H = 200;

    SoftPainterTest() : frame(static_cast<std::size_t>(FRAME_W * FRAME_H)) {
        list.orthographicSize = 5;
        list.pixelWidth = FRAME_W;
        list.pixelHeight = FRAME_H;
        list.background = {0, 0, 0, 1};
        auto im = std::make_shared<Image>(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) im->SetPixel(x, y, {1, 0, 0, 1});
        red = im;
        sprite = Sprite::Whole(red, 2);  // 1 x 1 unit: 20 x 20 pixels
    }

    void Paint(SoftPainter& p, int w = FRAME_W, int h = FRAME_H) {
        frame.assign(static_cast<std::size_t>(w * h), 0);
        Canvas c{frame.data(), w, h, w};
        width = w;
        p.Paint(list, c);
    }
    std::uint32_t At(int x, int y) const { return frame[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF; }

    DrawItem& AddSprite(Vec3 at = {}) {
        DrawItem& d = list.items.emplace_back();
        d.kind = DrawKind::Sprite;
        d.sprite = sprite.get();
        d.position = at;
        d.color = {1, 1, 1, 1};
        return d;
    }

    DrawList list;
    std::vector<std::uint32_t> frame;
    int width = FRAME_W;
    std::shared_ptr<Image> red;
    std::shared_ptr<Sprite> sprite;
    BlockText texts;
    std::string label = "label";
};

TEST_F(SoftPainterTest, AStampIsMadeOnceAndMovingOrFadingTheItemKeepsIt) {
    SoftPainter painter(&texts);
    DrawItem& d = AddSprite();
    Paint(painter);
    EXPECT_EQ(painter.Stats().made, 1u);
    EXPECT_EQ(At(45, 95), 0xFF0000u);
    EXPECT_EQ(At(65, 95), 0u);

    Paint(painter);
    EXPECT_EQ(painter.Stats().made, 0u);

    // One unit to the right and half faded: the same stamp, put down elsewhere and dimmer.
    d.position = {1, 0, 0};
    d.color.a = 0.5f;
    Paint(painter);
    EXPECT_EQ(painter.Stats().made, 0u);
    EXPECT_EQ(At(45, 95), 0u);
    EXPECT_EQ(At(65, 95), 0x800000u);

    // Turned, tinted or scaled, it looks different: a new stamp each time.
    d.rotation = 30;
    Paint(painter);
    EXPECT_EQ(painter.Stats().made, 1u);
    d.color = {0.5f, 1, 1, 1};
    Paint(painter);
    EXPECT_EQ(painter.Stats().made, 1u);
    EXPECT_EQ(At(70, 100), 0x800000u) << "the tint halves the red";
    d.scale = {2, 2, 1};
    Paint(painter);
    EXPECT_EQ(painter.Stats().made, 1u);
}

TEST_F(SoftPainterTest, ChangedPixelsMakeANewStamp) {
    SoftPainter painter(&texts);
    AddSprite();
    Paint(painter);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) red->SetPixel(x, y, {0, 1, 0, 1});
    red->Touch();
    Paint(painter);
    EXPECT_EQ(painter.Stats().made, 1u);
    EXPECT_EQ(At(50, 100), 0x00FF00u);
}

TEST_F(SoftPainterTest, ALargerFrameDrawsEverythingAtItsResolution) {
    SoftPainter painter(&texts);
    AddSprite({1, 1, 0});
    // Twice the logical size: 40 pixels a unit, (0, 0) at (100, 200); the sprite spans 40 pixels
    // around (140, 160).
    Paint(painter, 2 * FRAME_W, 2 * FRAME_H);
    EXPECT_EQ(At(121, 141), 0xFF0000u);
    EXPECT_EQ(At(158, 178), 0xFF0000u);
    EXPECT_EQ(At(118, 160), 0u);
    EXPECT_EQ(At(162, 160), 0u);
}

TEST_F(SoftPainterTest, EveryKindOfItemDraws) {
    SoftPainter painter(&texts);
    DrawItem& ring = list.items.emplace_back();
    ring.kind = DrawKind::Shape;
    ring.shape = ShapeKind::Annulus;
    ring.innerRadius = 1;
    ring.outerRadius = 1.5f;
    ring.color = {0, 1, 0, 1};
    DrawItem& panel = list.items.emplace_back();
    panel.kind = DrawKind::Image;
    panel.position = {0, -3, 0};
    panel.width = 2;
    panel.height = 1;
    panel.fillAmount = 0.5f;  // the left half
    panel.color = {0, 0, 1, 1};
    DrawItem& text = list.items.emplace_back();
    text.kind = DrawKind::Text;
    text.position = {0, 3, 0};
    text.text = &label;
    text.fontSize = 0.2f;
    text.color = {1, 1, 0, 1};
    Paint(painter);
    EXPECT_EQ(painter.Stats().drawn, 3u);
    EXPECT_EQ(At(50, 75), 0x00FF00u);  // 1.25 units above the centre: on the band
    EXPECT_EQ(At(50, 100), 0u);        // the hole
    EXPECT_EQ(At(35, 160), 0x0000FFu);  // the filled left half of the panel
    EXPECT_EQ(At(55, 160), 0u);         // its empty right half
    // The 6 x 4 block, centred on (50, 40), lands on whole pixels: 47..52 by 38..41, nothing beside.
    EXPECT_EQ(At(47, 38), 0xFFFF00u);
    EXPECT_EQ(At(52, 41), 0xFFFF00u);
    EXPECT_EQ(At(46, 40), 0u);
    EXPECT_EQ(At(53, 40), 0u);
    EXPECT_EQ(At(50, 37), 0u);
    EXPECT_EQ(At(50, 42), 0u);

    // Turned a quarter, the block stands 4 wide and 6 high.
    text.rotation = 90;
    Paint(painter);
    EXPECT_EQ(At(49, 39), 0xFFFF00u);
    EXPECT_EQ(At(50, 38), 0xFFFF00u);
    EXPECT_EQ(At(47, 40), 0u);
    EXPECT_EQ(At(50, 43), 0u);
}

// The frame is cleared only where it shows: under a picture covering it opaquely nothing of the
// background is left, elsewhere the background shows around what is drawn.
TEST_F(SoftPainterTest, TheBackgroundShowsWhereverNothingCoversIt) {
    SoftPainter painter(&texts);
    list.background = {0, 0, 1, 1};
    std::vector<std::uint32_t> garbage(static_cast<std::size_t>(FRAME_W * FRAME_H), 0x00123456);
    Canvas c{garbage.data(), FRAME_W, FRAME_H, FRAME_W};
    DrawItem& d = AddSprite();
    painter.Paint(list, c);
    EXPECT_EQ(garbage[static_cast<std::size_t>(100 * FRAME_W + 50)] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(garbage[0] & 0xFFFFFF, 0x0000FFu) << "outside the sprite";
    d.scale = {12, 12, 1};  // 240 pixels a side: the whole frame
    std::fill(garbage.begin(), garbage.end(), 0x00123456);
    painter.Paint(list, c);
    for (std::uint32_t p : garbage) ASSERT_EQ(p & 0xFFFFFF, 0xFF0000u);
    list.items.clear();
    painter.Paint(list, c);
    for (std::uint32_t p : garbage) ASSERT_EQ(p & 0xFFFFFF, 0x0000FFu);
}

TEST_F(SoftPainterTest, ItemsOffTheFrameMakeNothing) {
    SoftPainter painter(&texts);
    AddSprite({10, 0, 0});
    AddSprite({0, -20, 0});
    Paint(painter);
    EXPECT_EQ(painter.Stats().drawn, 0u);
    EXPECT_EQ(painter.Stats().skipped, 2u);
    EXPECT_EQ(painter.StampCount(), 0u);
}

TEST_F(SoftPainterTest, AnItemFarLargerThanTheFrameGetsAStampOfTheFrameOnly) {
    SoftPainter painter(&texts);
    DrawItem& d = AddSprite();
    d.scale = {1000, 1000, 1};  // 20,000 pixels a side
    Paint(painter);
    // One frame's pixels, give or take the step storage comes in.
    EXPECT_LE(painter.Stats().stampBytes, static_cast<std::size_t>((FRAME_W * FRAME_H + 4096) * 4));
    EXPECT_EQ(At(0, 0), 0xFF0000u);
    EXPECT_EQ(At(FRAME_W - 1, FRAME_H - 1), 0xFF0000u);
    // Such a stamp belongs to its place: moved, the item is cut anew.
    d.position = {0.5f, 0, 0};
    Paint(painter);
    EXPECT_EQ(painter.Stats().made, 1u);
    EXPECT_EQ(At(0, 0), 0xFF0000u);
}

TEST_F(SoftPainterTest, StampsStayWithinTheBudgetAndUnusedOnesAreDropped) {
    // Each stamp of the 20 x 20 pixel sprite takes one step of storage (4096 pixels); room for four.
    constexpr std::size_t STAMP = 4096 * 4;
    SoftPainter painter(&texts, 4 * STAMP);
    DrawItem& d = AddSprite();
    for (int turn = 0; turn < 40; ++turn) {
        d.rotation = static_cast<float>(turn) * 0.5f;
        Paint(painter);
        EXPECT_LE(painter.Stats().stampBytes, 4 * STAMP) << "turn " << turn;
    }
    EXPECT_LE(painter.StampCount(), 4u);
    // The stamp drawn last survives the drop; after a long while unseen, nothing is kept.
    EXPECT_EQ(At(50, 100), 0xFF0000u);
    list.items.clear();
    for (std::uint64_t i = 0; i <= SoftPainter::KEEP_FRAMES + 30; ++i) Paint(painter);
    EXPECT_EQ(painter.StampCount(), 0u);
    EXPECT_EQ(painter.Stats().stampBytes, 0u);
}

// A canvas that kept the last frame is drawn only where what is drawn changed, and ends up exactly as
// one drawn whole: each step below changes the scene a way a game does, and the kept canvas is compared
// with a canvas of garbage that a second painter draws whole.
TEST_F(SoftPainterTest, AKeptCanvasIsDrawnOnlyWhereTheFrameChangesAndEndsUpTheSame) {
    list.background = {0.1f, 0.2f, 0.3f, 1};
    list.items.reserve(4);  // the steps below hold references to the items
    DrawItem& backdrop = AddSprite();
    backdrop.scale = {4, 8, 1};  // 80 x 160 pixels, not the whole frame: the background shows round it
    backdrop.color = {1, 1, 1, 0.8f};
    DrawItem& ring = list.items.emplace_back();
    ring.kind = DrawKind::Shape;
    ring.innerRadius = 1;
    ring.outerRadius = 1.6f;
    ring.startAngle = 10;
    ring.endAngle = 200;
    ring.color = {0, 1, 0, 1};
    DrawItem& ball = AddSprite({-1.5f, 3, 0});
    ball.scale = {0.4f, 0.4f, 1};
    DrawItem& text = list.items.emplace_back();
    text.kind = DrawKind::Text;
    text.position = {1, -3, 0};
    text.text = &label;
    text.fontSize = 0.2f;
    text.color = {1, 1, 0, 1};

    struct Step {
        const char* what;
        std::function<void()> change;
        bool small;  // only a small part of the frame may be drawn
    };
    const std::vector<Step> steps = {
        {"nothing changes", [] {}, true},
        {"a ball moves", [&] { ball.position.y -= 0.3f; }, true},
        {"a ball moves by a fraction of a pixel", [&] { ball.position.x += 0.01f; }, true},
        {"text fades", [&] { text.color.a = 0.4f; }, true},
        {"the ring turns", [&] { ring.rotation += 3; }, false},
        {"the backdrop fades", [&] { backdrop.color.a = 0.5f; }, false},
        {"the background colour changes", [&] { list.background = {0.3f, 0.1f, 0.1f, 1}; }, false},
        {"the ball goes under the ring", [&] { std::swap(list.items[1], list.items[2]); }, false},
        {"the text goes", [&] { list.items.pop_back(); }, true},
        {"the ball leaves the frame", [&] { list.items[1].position = {0, 40, 0}; }, true},
        {"everything goes", [&] { list.items.clear(); }, false},
    };
    SoftPainter incremental(&texts), whole(&texts);
    std::vector<std::uint32_t> kept(static_cast<std::size_t>(FRAME_W * FRAME_H), 0x00ABCDEF);
    Canvas keptCanvas{kept.data(), FRAME_W, FRAME_H, FRAME_W};
    incremental.Paint(list, keptCanvas);
    keptCanvas.kept = true;
    EXPECT_EQ(incremental.Stats().changedPixels, static_cast<std::size_t>(FRAME_W * FRAME_H)) << "the first frame is drawn whole";
    for (const Step& step : steps) {
        step.change();
        incremental.Paint(list, keptCanvas);
        std::vector<std::uint32_t> fresh(kept.size(), 0x00123456);
        Canvas freshCanvas{fresh.data(), FRAME_W, FRAME_H, FRAME_W};
        whole.Paint(list, freshCanvas);
        ASSERT_EQ(whole.Stats().changedPixels, static_cast<std::size_t>(FRAME_W * FRAME_H));
        for (std::size_t i = 0; i < kept.size(); ++i)
            ASSERT_EQ(kept[i] & 0xFFFFFF, fresh[i] & 0xFFFFFF)
                << step.what << ": pixel " << i % FRAME_W << ", " << i / FRAME_W;
        std::size_t drawn = 0;
        for (const PixelRect& r : incremental.Changed()) drawn += static_cast<std::size_t>((r.x1 - r.x0) * (r.y1 - r.y0));
        EXPECT_EQ(drawn, incremental.Stats().changedPixels) << step.what;
        if (step.small) {
            EXPECT_LE(drawn, kept.size() / 4) << step.what;
        }
    }
    // A frame like the last one draws nothing.
    incremental.Paint(list, keptCanvas);
    EXPECT_TRUE(incremental.Changed().empty());
}

// What a frame reads of its stamps: each stamp's rectangle within the areas drawn, the backdrop under
// every pixel drawn anew and the ball's 20 x 20 pixels (and the soft pixel round them) once.
TEST_F(SoftPainterTest, StampPixelsCountWhatTheDrawnAreasReadOfEveryStamp) {
    DrawItem& backdrop = AddSprite();
    backdrop.scale = {6, 11, 1};  // beyond the frame on every side
    list.items.reserve(2);
    DrawItem& ball = AddSprite({1, 2, 0});
    SoftPainter painter(&texts);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(FRAME_W * FRAME_H));
    Canvas canvas{pixels.data(), FRAME_W, FRAME_H, FRAME_W};
    const std::size_t all = static_cast<std::size_t>(FRAME_W * FRAME_H);
    auto ballPixels = [&] { return painter.Stats().stampPixels - painter.Stats().changedPixels; };
    painter.Paint(list, canvas);
    EXPECT_EQ(painter.Stats().changedPixels, all);
    EXPECT_GE(ballPixels(), 20u * 20u);
    EXPECT_LE(ballPixels(), 24u * 24u);
    canvas.kept = true;
    painter.Paint(list, canvas);
    EXPECT_EQ(painter.Stats().stampPixels, 0u) << "a frame like the last reads nothing";
    ball.position.y -= 1;
    painter.Paint(list, canvas);
    EXPECT_GT(painter.Stats().changedPixels, 0u);
    EXPECT_LT(painter.Stats().changedPixels, all / 4);
    EXPECT_GE(ballPixels(), 20u * 20u) << "the ball, now wholly within the areas drawn";
    EXPECT_LE(ballPixels(), 24u * 24u);
}

// A turning ring over bottom stamps that stand still (a backdrop, a soft halo, a track): a painter that
// keeps them in its underlay and draws only what changed ends every frame with the same bytes as one
// that puts every stamp down on a fresh canvas, however the bottom changes, and it does use the
// underlay wherever the bottom stood still for it.
TEST_F(SoftPainterTest, TheUnderlayGivesThePixelsOfPuttingEveryStampDown) {
    struct Case {
        const char* what;
        int width, height;
        float backdropAlpha;  // below 1 the background colour shows through everything
    };
    const Case cases[] = {
        {"the list's size, an opaque backdrop", FRAME_W, FRAME_H, 1.0f},
        {"a larger frame not in whole tiles", 270, 490, 1.0f},
        {"a backdrop that is not opaque", FRAME_W, FRAME_H, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.items.clear();
        list.background = {0.1f, 0.2f, 0.3f, 1};
        AddSprite().scale = {6, 11, 1};  // beyond the frame on every side
        list.items[0].color.a = c.backdropAlpha;
        DrawItem& halo = AddSprite({0.3f, 0.2f, 0});
        halo.scale = {4, 4, 1};
        halo.color = {1, 1, 1, 0.5f};
        DrawItem& track = list.items.emplace_back();
        track.kind = DrawKind::Shape;
        track.innerRadius = 1;
        track.outerRadius = 2;
        track.color = {0.2f, 0.2f, 0.3f, 0.7f};
        const std::size_t firstArc = list.items.size();
        for (int k = 0; k < 4; ++k) {
            DrawItem& arc = list.items.emplace_back();
            arc.kind = DrawKind::Shape;
            arc.innerRadius = 1.2f;
            arc.outerRadius = 1.8f;
            arc.startAngle = 90.0f * static_cast<float>(k);
            arc.endAngle = arc.startAngle + 80;
            arc.color = {k % 2 ? 1.0f : 0.0f, 0.5f, k % 2 ? 0.0f : 1.0f, 1};
        }
        const std::size_t arcs = list.items.size() - firstArc;
        AddSprite({-1.5f, 3, 0}).scale = {0.4f, 0.4f, 1};  // a ball, last
        std::size_t ball = list.items.size() - 1;
        bool ballMoves = false;

        struct Phase {
            const char* what;
            std::function<void()> change;
            bool underlay;  // whether the frames after the first copy from it
        };
        const std::vector<Phase> phases = {
            {"the ring turns", [] {}, true},
            {"the halo fades", [&] { list.items[1].color.a = 0.3f; }, true},
            {"the backdrop moves a pixel", [&] { list.items[0].position.x += 0.05f; }, true},
            {"the background colour changes", [&] { list.background = {0.3f, 0.1f, 0.1f, 1}; }, true},
            {"the ball goes to the bottom and moves every frame",
             [&] {
                 std::rotate(list.items.begin(), list.items.begin() + static_cast<std::ptrdiff_t>(ball), list.items.end());
                 ball = 0;
                 ballMoves = true;
             },
             false},
        };
        SoftPainter under(&texts), plain(&texts);
        plain.SetUnderlay(false);
        std::vector<std::uint32_t> kept(static_cast<std::size_t>(c.width * c.height), 0x00ABCDEF);
        Canvas keptCanvas{kept.data(), c.width, c.height, c.width};
        for (const Phase& phase : phases) {
            phase.change();
            for (int frame = 0; frame < 4; ++frame) {
                for (std::size_t k = 0; k < arcs; ++k) list.items[(ball == 0 ? 1 : 0) + firstArc + k].rotation += 7;
                if (ballMoves) list.items[ball].position.y -= 0.15f;
                under.Paint(list, keptCanvas);
                keptCanvas.kept = true;
                std::vector<std::uint32_t> fresh(kept.size(), 0x00123456);
                Canvas freshCanvas{fresh.data(), c.width, c.height, c.width};
                plain.Paint(list, freshCanvas);
                ASSERT_EQ(plain.Stats().underlayPixels, 0u);
                for (std::size_t i = 0; i < kept.size(); ++i)
                    ASSERT_EQ(kept[i], fresh[i]) << phase.what << ", frame " << frame << ": pixel " << i % static_cast<std::size_t>(c.width)
                                                 << ", " << i / static_cast<std::size_t>(c.width);
                if (frame == 0 && &phase == &phases.front()) continue;  // nothing stood still yet
                if (frame > 0 && phase.underlay) {
                    EXPECT_GT(under.Stats().underlayPixels, 0u) << phase.what << ", frame " << frame;
                }
                if (!phase.underlay) {
                    EXPECT_EQ(under.Stats().underlayPixels, 0u) << phase.what << ", frame " << frame;
                }
            }
        }
    }
}

TEST_F(SoftPainterTest, ACanvasThatDidNotKeepTheLastFrameIsDrawnWhole) {
    SoftPainter painter(&texts);
    AddSprite();
    std::vector<std::uint32_t> a(static_cast<std::size_t>(FRAME_W * FRAME_H)), b(a.size());
    Canvas ca{a.data(), FRAME_W, FRAME_H, FRAME_W};
    painter.Paint(list, ca);
    const auto all = std::vector<PixelRect>{{0, 0, FRAME_W, FRAME_H}};
    // Not kept: scribbled over, it is drawn anew.
    std::fill(a.begin(), a.end(), 0x00FFFFFF);
    painter.Paint(list, ca);
    EXPECT_EQ(painter.Changed(), all);
    EXPECT_EQ(a[0] & 0xFFFFFF, 0u);
    // Said to be kept, but another canvas (or the same memory at another stride) than the last frame's.
    Canvas cb{b.data(), FRAME_W, FRAME_H, FRAME_W, true};
    painter.Paint(list, cb);
    EXPECT_EQ(painter.Changed(), all);
    Canvas narrower{b.data(), FRAME_W / 2, FRAME_H, FRAME_W, true};
    painter.Paint(list, narrower);
    EXPECT_EQ(painter.Changed(), (std::vector<PixelRect>{{0, 0, FRAME_W / 2, FRAME_H}}));
}

}  // namespace
}  // namespace cr::soft
