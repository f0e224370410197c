// Putting a whole stack of stamps down at once, skipping what later opaque stamps hide, gives the pixels
// of clearing the area and putting every stamp down in turn, and touches nothing outside the area.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/draw/soft_compose.h"

namespace cr::soft {
namespace {

// Draws random stacks of stamps twice over the same noise, once through PutAll and once through
// Fill, PutOnFill and Put, and compares the two canvases. MakeStamp paints the stamps, StackCase
// gives a stack its looks, strengths and area, and the test scatters the stamps and drops those
// that miss the canvas. The rest go bottom first into one list that both sides read, so only the
// way of drawing differs. That list points into the vector of stamps, which must not grow once the
// first pointer is taken.
enum class Look { Opaque, SoftDisc, Translucent, Holes };

// A w x h stamp of one look, sealed unless `unsealed`.
Stamp MakeStamp(Look look, int w, int h, std::mt19937& random, bool unsealed = false) {
    Stamp s;
    s.x = -w / 2;
    s.y = -h / 2;
    s.width = w;
    s.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t a = 255;
            switch (look) {
                case Look::Opaque: break;
                case Look::SoftDisc: {
                    // Distance from the middle, in halves of the shorter side. Alpha is full up to
                    // 0.75 and falls to 0 at 1: at 0.875 it is 0.125 * 4 * 255 = 127.5, cut to
                    // 127.
                    const float d = std::hypot(x - (w - 1) * 0.5f, y - (h - 1) * 0.5f) / (std::min(w, h) * 0.5f);
                    a = static_cast<std::uint32_t>(std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f) * 255.0f);
                    break;
                }
                case Look::Translucent: a = 40 + random() % 150; break;
                // Three clear pixels, then nine opaque, shifted by three each row: row 0 is clear
                // at x 0 to 2 and 12 to 14, row 1 at 9 to 11.
                case Look::Holes: a = (x / 3 + y) % 4 == 0 ? 0 : 255; break;
            }
            std::uint32_t p = a << 24;
            // No channel exceeds alpha, which keeps the pixel premultiplied; at alpha 0 the
            // modulus is 1 and the whole pixel is 0.
            for (int c = 0; c < 3; ++c) p |= (random() % (a + 1)) << (8 * c);
            s.pixels.push_back(p);
        }
    // Without Seal the opaque flag has to be set by hand, and only a stamp with alpha 255
    // throughout may carry it.
    if (!unsealed) s.Seal();
    else s.opaque = look == Look::Opaque;
    return s;
}

struct StackCase {
    const char* name;
    std::vector<Look> looks;
    // Read by the stamp's index in looks, so it needs at least as many entries.
    std::vector<int> alphas;  // one per stamp
    PixelRect area;
    bool unsealed = false;
};

class PutAllTest : public ::testing::TestWithParam<StackCase> {};

TEST_P(PutAllTest, GivesThePixelsOfPuttingEveryStampInTurn) {
    const StackCase& c = GetParam();
    constexpr int W = 61, H = 47;
    std::mt19937 random(21);
    for (int round = 0; round < 20; ++round) {
        std::vector<Stamp> stamps;
        for (Look look : c.looks)
            stamps.push_back(MakeStamp(look, 5 + static_cast<int>(random() % 50), 5 + static_cast<int>(random() % 40), random, c.unsealed));
        std::vector<std::uint32_t> before(static_cast<std::size_t>(W * H));
        for (std::uint32_t& p : before) p = random() & 0x00FFFFFF;
        std::vector<std::uint32_t> expected = before, actual = before;
        Canvas e{expected.data(), W, H, W}, a{actual.data(), W, H, W};
        std::vector<Placed> placed;
        for (std::size_t i = 0; i < stamps.size(); ++i) {
            // From -10 to 70 across and -10 to 56 down, so stamps can hang over any edge.
            const int ax = static_cast<int>(random() % (W + 20)) - 10, ay = static_cast<int>(random() % (H + 20)) - 10;
            const PixelRect footprint = Footprint(stamps[i], ax, ay, e);
            if (footprint.Empty()) continue;
            // The strength goes by i, not by the place in the list, so a dropped stamp doesn't
            // shift the strengths of later ones.
            placed.push_back({&stamps[i], ax, ay, c.alphas[i], footprint});
        }
        // The reference: the area cleared under the first stamp, then each stamp on its own.
        const std::uint32_t background = 0x00204060;
        // With no first stamp to clear under, the area still has to take the background.
        if (placed.empty()) Fill(e, background, c.area);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            if (i == 0) PutOnFill(*p.stamp, p.ax, p.ay, p.alpha, background, e, c.area);
            else Put(*p.stamp, p.ax, p.ay, p.alpha, e, c.area);
        }
        ComposeScratch scratch;
        PutAll(placed, background, a, c.area, scratch);
        // The whole canvas is compared, so a stray write outside the area shows up against the
        // noise; the top byte is left out.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(actual[static_cast<std::size_t>(y * W + x)] & 0xFFFFFF, expected[static_cast<std::size_t>(y * W + x)] & 0xFFFFFF)
                    << "round " << round << ", pixel " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PutAllTest,
    ::testing::Values(
        StackCase{"OpaqueUnderTranslucent", {Look::Opaque, Look::Translucent, Look::SoftDisc}, {255, 255, 255}, {0, 0, 61, 47}},
        StackCase{"OpaqueOverEverything", {Look::SoftDisc, Look::Translucent, Look::Opaque, Look::Opaque}, {255, 200, 255, 255}, {0, 0, 61, 47}},
        StackCase{"FadedOpaqueHidesNothing", {Look::Translucent, Look::Opaque, Look::SoftDisc}, {255, 128, 90}, {0, 0, 61, 47}},
        StackCase{"RunsWithHoles", {Look::Translucent, Look::Holes, Look::SoftDisc, Look::Holes}, {255, 255, 255, 255}, {0, 0, 61, 47}},
        StackCase{"APartOfTheFrame", {Look::Opaque, Look::SoftDisc, Look::Opaque, Look::Translucent}, {255, 255, 255, 180}, {7, 5, 40, 33}},
        StackCase{"AnAreaBeyondTheFrame", {Look::SoftDisc, Look::Opaque}, {255, 255}, {-9, -9, 90, 90}},
        StackCase{"StampsWithoutRows", {Look::Opaque, Look::Translucent, Look::Opaque}, {255, 255, 255}, {0, 0, 61, 47}, true},
        StackCase{"NothingReachesSomeRows", {Look::SoftDisc}, {255}, {0, 0, 61, 47}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cr::soft
