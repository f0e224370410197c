// Which parts of a picture the page may leave undrawn: none that filtering would have shown.
#include "platform/web/ink_cover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

using cr::Image;
using cr::Vec2;
using cr::web::FindInk;
using cr::web::InkCover;
using cr::web::InkQuads;

Image WithInkAt(int w, int h, const std::vector<std::pair<int, int>>& texels) {
    Image image(w, h);
    for (auto [x, y] : texels) image.Pixel(x, y)[3] = 255;
    return image;
}

std::vector<int> Cells(const InkCover& ink) { return ink.cells; }

TEST(Ink, CellsHoldTheInkAndTheTexelFilteringReachesFromThem) {
    // 40 x 24 texels in cells of 16: 3 columns (the last 8 wide) and 2 rows.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> texels;
        std::vector<int> cells;
    };
    const std::vector<Case> cases = {
        {"clear", {}, {}},
        {"inside one cell", {{8, 8}}, {0}},
        {"on a cell's last column: the next cell filters it in", {{15, 4}}, {0, 1}},
        {"on a cell's first column: the one before filters it in", {{16, 4}}, {0, 1}},
        {"at a corner of four cells", {{16, 16}}, {0, 1, 3, 4}},
        {"in the narrow last column, top row", {{39, 23}}, {5}},
    };
    for (const Case& c : cases) {
        const InkCover ink = FindInk(WithInkAt(40, 24, c.texels), 16);
        EXPECT_EQ(ink.cols, 3) << c.what;
        EXPECT_EQ(ink.rows, 2) << c.what;
        EXPECT_EQ(Cells(ink), c.cells) << c.what;
        EXPECT_FALSE(ink.whole) << c.what;
    }
    Image full(40, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) full.Pixel(x, y)[3] = 1;
    EXPECT_TRUE(FindInk(full, 16).whole);
}

TEST(Ink, NoPointThatSamplesInkFallsInALeftOutCell) {
    // Sparse random ink; at random points, the four texels bilinear filtering reads there.
    std::mt19937 rng(7);
    for (int trial = 0; trial < 20; ++trial) {
        const int w = 20 + static_cast<int>(rng() % 60), h = 20 + static_cast<int>(rng() % 60);
        Image image(w, h);
        for (int i = 0; i < 6; ++i) image.Pixel(static_cast<int>(rng() % w), static_cast<int>(rng() % h))[3] = 9;
        const int cell = 4 + static_cast<int>(rng() % 13);
        const InkCover ink = FindInk(image, cell);
        std::vector<char> inked(static_cast<std::size_t>(ink.cols * ink.rows), 0);
        for (int c : ink.cells) inked[static_cast<std::size_t>(c)] = 1;
        std::uniform_real_distribution<float> px(0, static_cast<float>(w)), py(0, static_cast<float>(h));
        for (int n = 0; n < 4000; ++n) {
            const float x = px(rng), y = py(rng);
            const int x0 = static_cast<int>(std::floor(x - 0.5f)), y0 = static_cast<int>(std::floor(y - 0.5f));
            bool reads = false;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    reads |= image.Pixel(std::clamp(x0 + dx, 0, w - 1), std::clamp(y0 + dy, 0, h - 1))[3] != 0;
            const int cell0 = static_cast<int>(y) / cell * ink.cols + static_cast<int>(x) / cell;
            if (reads) ASSERT_TRUE(inked[static_cast<std::size_t>(cell0)]) << "point " << x << ", " << y << " cell " << cell;
        }
    }
}

TEST(Ink, PartsMeetOnSharedCornersAndKeepTheQuadsOwnEdges) {
    // A turned, stretched quad over a picture with ink in a ring of cells (the middle one clear).
    Image image(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (x < 14 || x > 33 || y < 14 || y > 33) image.Pixel(x, y)[3] = 200;
    const InkCover ink = FindInk(image, 16);
    ASSERT_EQ(ink.cells.size(), 8u) << "every cell but the middle one";
    const Vec2 corners[4] = {{10.3f, 5.1f}, {70.7f, 25.9f}, {50.2f, 88.4f}, {-10.2f, 67.6f}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Vec2> at, tex;
    ASSERT_TRUE(InkQuads(corners, uv, ink, at, tex));
    ASSERT_EQ(at.size(), 4 * ink.cells.size());
    // Each texture coordinate lands on one place only, bit for bit, whichever part it is a corner of.
    std::map<std::pair<float, float>, Vec2> placed;
    for (std::size_t i = 0; i < at.size(); ++i) {
        auto [it, fresh] = placed.try_emplace({tex[i].x, tex[i].y}, at[i]);
        EXPECT_TRUE(it->second.x == at[i].x && it->second.y == at[i].y) << "a seam at " << tex[i].x << ", " << tex[i].y;
    }
    EXPECT_EQ(placed.size(), 16u) << "a 4 x 4 grid of corners";
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = placed.at({uv[i].x, uv[i].y});
        EXPECT_TRUE(p.x == corners[i].x && p.y == corners[i].y) << "the quad's corner " << i << " moved";
    }
    // Inner corners lie where the quad's own mapping puts them.
    const Vec2 mid = placed.at({16.0f / 48, 32.0f / 48});
    EXPECT_NEAR(mid.x, corners[0].x + (corners[1].x - corners[0].x) / 3 + (corners[3].x - corners[0].x) * 2 / 3, 1e-3);
    EXPECT_NEAR(mid.y, corners[0].y + (corners[1].y - corners[0].y) / 3 + (corners[3].y - corners[0].y) * 2 / 3, 1e-3);
}

TEST(Ink, QuadsThatAreNotAFlatPictureOfTheirTextureAreDrawnWhole) {
    const InkCover ink = FindInk(WithInkAt(32, 32, {{3, 3}}), 16);
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vec2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Vec2 kite[4] = {{0, 0}, {10, 0}, {14, 14}, {0, 10}};
    const Vec2 swapped[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // v along the first edge
    std::vector<Vec2> at, tex;
    EXPECT_FALSE(InkQuads(kite, uv, ink, at, tex));
    EXPECT_FALSE(InkQuads(square, swapped, ink, at, tex));
    EXPECT_TRUE(at.empty());
    // A sprite showing the picture's right half only: the ink is in the left half, so nothing is drawn.
    const Vec2 right[4] = {{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}};
    EXPECT_TRUE(InkQuads(square, right, ink, at, tex));
    EXPECT_TRUE(at.empty());
}

}  // namespace
