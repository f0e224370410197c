// The painting tools of the generated art: a shape painted block by block away from its edge is the
// very picture that working out every pixel gives, and the background's eight-wide loop paints the
// plain loop's bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/draw/simd.h"
#include "scene/art.h"
#include "scene/ui_art.h"

namespace cr::scene {
namespace {

struct ShapeCase {
    const char* name;
    int width, height;
    float pixelsPerUnit;
    float reach;  // where the shade stops changing, either side of the edge
    std::function<float(Vec2)> distance;
    std::function<Color(float)> shade;
};

Color SoftWhite(float d, float soft) { return {1, 1, 1, art::Cover(d, soft)}; }

TEST(ArtPaintShape, GivesTheSamePictureAsPaintingEveryPixel) {
    const ShapeCase cases[] = {
        {"a disc off the middle, one soft pixel", 64, 64, 32, 1.0f / 32,
         [](Vec2 p) { return art::Circle(p, {0.3f, -0.2f}, 0.6f); }, [](float d) { return SoftWhite(d, 1.0f / 32); }},
        {"a line two pixels wide, every block near its edge", 128, 96, 64, 0.5f / 64,
         [](Vec2 p) { return art::Capsule(p, {-0.8f, -0.6f}, {0.9f, 0.5f}, 1.0f / 64); },
         [](float d) { return SoftWhite(d, 0.5f / 64); }},
        {"a box with a hole and a tooth: unions and cuts", 100, 100, 50, 1.0f / 50,
         [](Vec2 p) {
             const float body = std::min(art::RoundedBox(p, {}, {0.6f, 0.4f}, 0.1f),
                                         art::RoundedBox(p, {0, 0.6f}, {0.1f, 0.3f}, 0.02f));
             return std::max(body, -art::Circle(p, {0.1f, 0}, 0.2f));
         },
         [](float d) { return SoftWhite(d, 1.0f / 50); }},
        {"a size no block fits, edge through the partial blocks", 37, 53, 20, 1.5f / 20,
         [](Vec2 p) { return art::Circle(p, {0.6f, 1.1f}, 0.5f); }, [](float d) { return SoftWhite(d, 1.5f / 20); }},
        {"a fill and a rim, each of its own softness and colour", 120, 170, 200, 0.02f,
         [](Vec2 p) { return art::RoundedBox(p, {0.0f, -0.2f}, {0.17f, 0.17f}, 0.08f); },
         [](float d) {
             const float fill = art::Cover(d + 0.012f, 0.01f), edge = art::Cover(d, 0.012f);
             const float grey = 0.55f + 0.45f * fill;
             return Color{grey, grey, grey * 1.02f, edge * 0.95f};
         }},
        {"nothing of the shape in the picture", 48, 48, 24, 1.0f / 24,
         [](Vec2 p) { return art::Circle(p, {5, 5}, 1); }, [](float d) { return SoftWhite(d, 1.0f / 24); }},
        {"the shape covering all of it", 48, 48, 24, 1.0f / 24,
         [](Vec2 p) { return art::Circle(p, {}, 9); }, [](float d) { return SoftWhite(d, 1.0f / 24); }},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto everyPixel = art::Paint(c.width, c.height, c.pixelsPerUnit,
                                           [&](Vec2 p) { return c.shade(c.distance(p)); });
        const auto byBlocks = art::PaintShape(c.width, c.height, c.pixelsPerUnit, c.reach, c.distance, c.shade);
        ASSERT_EQ(byBlocks->Width(), c.width);
        ASSERT_EQ(byBlocks->Height(), c.height);
        int differing = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                differing += !std::equal(everyPixel->Pixel(x, y), everyPixel->Pixel(x, y) + 4, byBlocks->Pixel(x, y));
        EXPECT_EQ(differing, 0);
    }
}

constexpr int W = 40, H = 30;
constexpr float PPU = 20, SOFT = 1.0f / PPU;

// A picture painted when first wanted is the one painting at once gives, painted exactly once however
// often it is asked for, and its shade may outlive what it was made from (it keeps its own copy).
TEST(ArtPaintLater, PaintsTheSamePictureOnceWhenFirstWanted) {
    struct LaterCase {
        const char* name;
        std::function<std::shared_ptr<Image>(int& calls)> now, later;
    };
    const auto disc = [](Vec2 p) { return art::Circle(p, {0.2f, -0.1f}, 0.5f); };
    const auto shadeOf = [](const std::vector<Color>& tints) {
        return [tints](Vec2 p) {
            const Color t = tints[p.x < 0 ? 0 : 1];
            return Color{t.r, t.g, t.b, art::Cover(art::Circle(p, {}, 0.6f), SOFT)};
        };
    };
    const LaterCase cases[] = {
        {"every pixel",
         [&](int& calls) {
             return art::Paint(W, H, PPU, [&](Vec2 p) { return ++calls, shadeOf({{1, 0, 0, 1}, {0, 0, 1, 1}})(p); });
         },
         [&](int& calls) {
             // The tints live only in this call: the painter must not read them later through a reference.
             std::vector<Color> tints{{1, 0, 0, 1}, {0, 0, 1, 1}};
             auto shade = shadeOf(tints);
             tints.assign(2, Color{0, 1, 0, 1});
             return art::PaintLater(W, H, PPU, [&calls, shade](Vec2 p) { return ++calls, shade(p); });
         }},
        {"by blocks",
         [&](int& calls) {
             return art::PaintShape(W, H, PPU, SOFT, disc, [&](float d) { return ++calls, SoftWhite(d, SOFT); });
         },
         [&](int& calls) {
             return art::PaintShapeLater(W, H, PPU, SOFT, disc, [&calls](float d) { return ++calls, SoftWhite(d, SOFT); });
         }},
    };
    for (const LaterCase& c : cases) {
        SCOPED_TRACE(c.name);
        int nowCalls = 0, laterCalls = 0;
        const auto now = c.now(nowCalls);
        const auto later = c.later(laterCalls);
        EXPECT_TRUE(now->IsReady());
        EXPECT_FALSE(later->IsReady());
        EXPECT_EQ(laterCalls, 0) << "nothing is painted before the picture is wanted";
        ASSERT_EQ(later->Width(), W);
        ASSERT_EQ(later->Height(), H);
        const auto firstId = later->Id();
        later->Ready();
        EXPECT_TRUE(later->IsReady());
        later->Ready();
        EXPECT_EQ(later->Data(), now->Data());
        EXPECT_EQ(laterCalls, nowCalls) << "painted once";
        EXPECT_EQ(later->Id(), firstId);
        EXPECT_EQ(later->Version(), now->Version()) << "painting late is no change a texture cache must follow";
    }
}

// A round picture worked out for one eighth and mirrored is, pixel for pixel, the picture painting every
// pixel gives: even and odd sizes, shades that change fast near the middle and at the rim.
TEST(ArtPaintRound, GivesTheSamePictureAsPaintingEveryPixel) {
    struct RoundCase {
        const char* name;
        int size;
        float pixelsPerUnit;
        std::function<Color(Vec2)> shade;
    };
    const auto glow = [](Vec2 p) {
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        const float outside = std::max(0.0f, r - 1.5f), inside = std::max(0.0f, 1.0f - r);
        return Color{0.75f, 0.82f, 1.0f, 0.16f * std::exp(-outside * outside / 0.08f) * std::exp(-inside * inside / 0.03f)};
    };
    const RoundCase cases[] = {
        {"a glow around a band, even size", 260, 60, glow},
        {"the same glow, odd size: a middle row and column", 61, 14, glow},
        {"a soft disc with a colour ramp to its rim", 32, 10,
         [](Vec2 p) {
             const float d = art::Circle(p, {}, 1.2f);
             return Color{std::clamp(-d, 0.0f, 1.0f), 0.5f, 1.0f, art::Cover(d, 0.1f)};
         }},
        {"one pixel", 1, 1, glow},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto every = art::Paint(c.size, c.size, c.pixelsPerUnit, c.shade);
        const auto round = art::PaintRound(c.size, c.pixelsPerUnit, c.shade);
        EXPECT_EQ(round->Data(), every->Data());
    }
}

// Painting stores what Image::SetPixel would: the same bytes for the same colours, edges of the
// range and the rounding halfway between two levels included.
TEST(ArtPut, RoundsToTheSameBytesAsTheImageItself) {
    const float values[] = {-0.5f, 0.0f, 0.5f / 255, 1.5f / 255, 0.2f, 0.5f, 127.5f / 255, 0.999f, 1.0f, 3.0f};
    Image viaImage(10, 10), viaArt(10, 10);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const Color c{values[i], values[j], values[(i + j) % 10], values[(i * 3 + j) % 10]};
            viaImage.SetPixel(i, j, c);
            art::Put(viaArt, i, j, c);
        }
    EXPECT_EQ(viaImage.Data(), viaArt.Data());
}

// The whole picture and cover bands of several heights, for tall and short screens (the bands start
// at other rows, so other noise and other fades).
TEST(BackgroundArt, TheVectorLoopPaintsThePlainLoopsBytes) {
    if (!soft::Supports(soft::Simd::Avx2)) GTEST_SKIP() << "no AVX2 on this machine";
    const auto same = [](const Sprite& a, const Sprite& b) {
        const Image &x = *a.texture, &y = *b.texture;
        x.Ready();
        y.Ready();
        return x.Width() == y.Width() && x.Height() == y.Height() && x.Data() == y.Data();
    };
    EXPECT_TRUE(same(*PaintBackgroundNow(true), *PaintBackgroundNow(false)));
    for (const bool top : {true, false})
        for (const float viewHalfHeight : {5.0f, 6.5f, 9.0f}) {
            const BackgroundBand wide = BackgroundCoverBand(top, viewHalfHeight, 4.2f, 0.6f, true);
            const BackgroundBand plain = BackgroundCoverBand(top, viewHalfHeight, 4.2f, 0.6f, false);
            EXPECT_TRUE(same(*wide.sprite, *plain.sprite)) << (top ? "top" : "bottom") << " band, view " << viewHalfHeight;
        }
}

}  // namespace
}  // namespace cr::scene
