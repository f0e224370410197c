// The game's name on the main menu as drawn: the ring that stands for the O of CHROMA is as tall as the
// capitals beside it and sits on their line, and the six marks are evenly spaced.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/draw/draw_list.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "scene/game_world.h"
#include "scene/view_layout.h"
#include "scene/widgets.h"
#include "sdl/sdl_fixture.h"

namespace cr::sdl::test {
namespace {

struct Box {
    int left, right, top, bottom;  // pixels, inclusive
};

// The ink of each mark, left to right: columns with any lit pixel, split where a column is dark.
std::vector<Box> Marks(const FramePixels& f) {
    auto lit = [&](int x, int y) {
        const std::uint8_t* p = f.At(x, y);
        return p[0] > 60 || p[1] > 60 || p[2] > 60;
    };
    std::vector<Box> out;
    for (int x = 0; x < f.width; ++x) {
        int top = f.height, bottom = -1;
        for (int y = 0; y < f.height; ++y)
            if (lit(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        if (bottom < 0) continue;
        if (!out.empty() && out.back().right == x - 1) {
            Box& b = out.back();
            b.right = x;
            b.top = std::min(b.top, top);
            b.bottom = std::max(b.bottom, bottom);
        } else {
            out.push_back({x, x, top, bottom});
        }
    }
    return out;
}

class TitleTest : public OffScreenTest {};

TEST_F(TitleTest, TheRingShapedOIsAsTallAsTheCapitalsAndTheLettersAreEvenlySpaced) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        Open(OffScreenSettings(w, h));
        cr::testing::GameWorld world({}, {}, 1, w, h);
        world.Frames(2);
        DrawList list;
        BuildDrawList(world.scene, list);
        // Only the word CHROMA: its letters' texts and the ring's quarters, on black.
        const GameObject* ring = world.scene.Find("Title O");
        ASSERT_NE(ring, nullptr);
        std::vector<DrawItem> word;
        for (const DrawItem& d : list.items) {
            const bool letter = d.kind == DrawKind::Text && d.text && d.fontSize == scene::TYPE_TITLE &&
                                std::string("CHRMA").find(*d.text) != std::string::npos && d.text->size() == 1;
            const bool quarter = d.kind == DrawKind::Shape && d.position == ring->Position();
            if (letter || quarter) word.push_back(d);
        }
        list.items = word;
        list.background = {0, 0, 0, 1};
        const std::vector<Box> marks = Marks(DrawAndRead(list));
        ASSERT_EQ(marks.size(), 6u) << "C H R O M A";

        // The capitals with flat tops and feet: H, R, M, A.
        const Box& o = marks[3];
        int capTop = h, capBottom = 0;
        for (std::size_t i : {1u, 2u, 4u, 5u}) {
            capTop = std::min(capTop, marks[i].top);
            capBottom = std::max(capBottom, marks[i].bottom);
        }
        const int capHeight = capBottom - capTop + 1;
        // A round letter overshoots both lines a little, as the C does: the ring as much, no more.
        // (3.5 %, to the nearest pixel: on a tall phone the title is drawn smaller, about 115 pixels high,
        // where the font's hinting moves the capitals' top by a pixel.)
        const int overshoot = std::max(2, (capHeight * 35 + 500) / 1000);
        EXPECT_LE(std::abs(o.top - capTop), overshoot) << "ring top " << o.top << ", capitals " << capTop;
        EXPECT_LE(std::abs(o.bottom - capBottom), overshoot) << "ring bottom " << o.bottom << ", capitals " << capBottom;
        EXPECT_NEAR(o.right - o.left + 1, o.bottom - o.top + 1, 2) << "a round ring";

        int widest = 0, narrowest = w;
        for (std::size_t i = 1; i < marks.size(); ++i) {
            const int gap = marks[i].left - marks[i - 1].right - 1;
            widest = std::max(widest, gap);
            narrowest = std::min(narrowest, gap);
        }
        EXPECT_GT(narrowest, 0);
        EXPECT_LE(widest - narrowest, std::max(2, capHeight / 20)) << "gaps from " << narrowest << " to " << widest;
        backend.reset();
    }
}

}  // namespace
}  // namespace cr::sdl::test
