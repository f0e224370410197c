// The pointing hand of the hint and the first-level demonstration: a hand on a clear background, its
// fingertip where the layout expects it, drawn with a dark outline and a soft edge.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/image.h"
#include "scene/hand_art.h"

namespace cr {
namespace {

float Luma(const Image& img, int x, int y) {
    const std::uint8_t* p = img.Pixel(x, y);
    return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.0f;
}

TEST(HandArt, APointingHandOnAClearGround) {
    const auto hand = scene::HandSprite();
    ASSERT_TRUE(hand && hand->texture);
    const Image& img = *hand->texture;
    img.Ready();
    const int w = img.Width(), h = img.Height();
    EXPECT_NEAR(w / hand->pixelsPerUnit, scene::HAND_WIDTH, 0.01f);
    EXPECT_NEAR(h / hand->pixelsPerUnit, scene::HAND_HEIGHT, 0.01f);
    // It swings from the wrist: the pivot is the middle of the bottom edge.
    EXPECT_FLOAT_EQ(hand->pivot.x, w * 0.5f);
    EXPECT_FLOAT_EQ(hand->pivot.y, 0);

    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(img.AlphaAt(x, y), 0) << "corner " << x << ", " << y << " is part of no hand";

    // The highest drawn row is the fingertip, left of the middle (the index finger of a right hand
    // seen from its back), where the layout places the touch.
    int tipRow = -1, tipX = -1;
    for (int y = h - 1; y >= 0 && tipRow < 0; --y)
        for (int x = 0; x < w; ++x)
            if (img.AlphaAt(x, y) > 0.5f) {
                tipRow = y;
                tipX = x;
                break;
            }
    ASSERT_GE(tipRow, 0);
    EXPECT_NEAR((tipRow + 0.5f - hand->pivot.y) / hand->pixelsPerUnit, scene::HAND_FINGERTIP_Y, 2 / hand->pixelsPerUnit);
    EXPECT_LT(tipX, w / 2);

    // Outlined: every solid pixel within two pixels of the clear ground is dark (the outline is four
    // pixels wide). And smooth: the edge is made of pixels between clear and solid.
    auto nearGround = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= w || py >= h || img.AlphaAt(px, py) < 0.05f) return true;
            }
        return false;
    };
    int edgePixels = 0, lightEdgePixels = 0, soft = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = img.AlphaAt(x, y);
            if (a > 0.05f && a < 0.95f) ++soft;
            if (a < 0.99f || !nearGround(x, y)) continue;
            ++edgePixels;
            if (Luma(img, x, y) >= 0.35f) ++lightEdgePixels;
        }
    EXPECT_GT(soft, 200) << "an edge a pixel soft all the way round";
    EXPECT_GT(edgePixels, 300);
    EXPECT_EQ(lightEdgePixels, 0) << "of " << edgePixels << " solid pixels at the edge";
    // The skin inside is light: the middle of the index finger, halfway up it.
    EXPECT_GT(Luma(img, tipX, (tipRow + h / 2) / 2), 0.75f);
}

}  // namespace
}  // namespace cr
