// The CPU painter's stamp cache: a stamp is made once for its key, the oldest go first when over
// budget (near it, a new stamp takes the oldest one's place) while the current frame's always stay,
// stale ones go after KEEP_FRAMES, a dropped stamp's storage serves the next one made, and a new stamp
// like one of the frame before that is not drawn again takes its place.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/draw/stamp_cache.h"

namespace cr::soft {
namespace {

// Every stamp here is 20 x 20 pixels, opaque, which takes one step of storage: 4096 pixels and 64 rows.
constexpr int SIDE = 20;
constexpr std::size_t STAMP = 4096 * 4 + 64 * sizeof(Stamp::Row);

StampKey KeyOf(std::uint32_t n) {
    StampKey k;
    k.words[0] = n;
    return k;
}

class StampCacheTest : public ::testing::Test {
protected:
    // Gets the stamp for `n` at (x, y); counts how many were made.
    const Stamp& Use(StampCache& cache, std::uint32_t n, int x = 0, int y = 0, std::uint64_t like = 0) {
        const Stamp bounds{.x = x, .y = y, .width = SIDE, .height = SIDE};
        return cache.Get(
            KeyOf(n), bounds,
            [&](Stamp& out) {
                ++makes;
                out.pixels.assign(static_cast<std::size_t>(SIDE * SIDE), 0xFF000000u | n);
            },
            like);
    }
    int makes = 0;
};

TEST_F(StampCacheTest, AStampIsMadeOnceForItsKeyAndAPlaceMakesAnother) {
    StampCache cache(16 * STAMP);
    cache.BeginFrame();
    const Stamp& first = Use(cache, 1, -3, 4);
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(first.x, -3);
    EXPECT_EQ(first.y, 4);
    EXPECT_TRUE(first.opaque);
    EXPECT_EQ(&Use(cache, 1, -3, 4), &first) << "the same key, the same stamp";
    EXPECT_EQ(makes, 1);
    StampKey placed = KeyOf(1);
    placed.SetPlace(-3, 4);
    cache.Get(placed, {.width = SIDE, .height = SIDE}, [&](Stamp& out) {
        ++makes;
        out.pixels.assign(SIDE * SIDE, 0xFF000001u);
    });
    EXPECT_EQ(makes, 2) << "a stamp cut to the frame is another stamp";
    EXPECT_EQ(cache.MadeThisFrame(), 2u);
    cache.EndFrame();
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Bytes(), 2 * STAMP);
    cache.BeginFrame();
    EXPECT_EQ(cache.MadeThisFrame(), 0u) << "counted per frame";
}

TEST_F(StampCacheTest, OverBudgetTheLeastRecentlyUsedGoFirstAndThisFramesStay) {
    StampCache cache(3 * STAMP);
    const std::uint32_t* first = nullptr;
    for (std::uint32_t n : {1u, 2u, 3u, 4u}) {  // one a frame
        cache.BeginFrame();
        const Stamp& s = Use(cache, n);
        if (n == 1) first = s.pixels.data();
        if (n == 4) {
            EXPECT_EQ(s.pixels.data(), first) << "the fourth is made in the storage of the first";
        }
        cache.EndFrame();
    }
    // Four for room of three: making the fourth drops the oldest, whose storage it takes.
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_EQ(cache.Bytes(), 3 * STAMP);
    cache.BeginFrame();
    makes = 0;
    Use(cache, 2);
    Use(cache, 3);
    Use(cache, 4);
    EXPECT_EQ(makes, 0) << "the newest three are kept";
    Use(cache, 1);
    EXPECT_EQ(makes, 1) << "1 was dropped";
    cache.EndFrame();
    EXPECT_EQ(cache.Count(), 4u) << "what the frame drew stays, over the budget";

    // However far a frame goes over, what it drew stays; the older ones go.
    cache.BeginFrame();
    for (std::uint32_t n = 10; n < 16; ++n) Use(cache, n);
    cache.EndFrame();
    EXPECT_EQ(cache.Count(), 6u);
    EXPECT_EQ(cache.Bytes(), 6 * STAMP);
    // The next frame's one new stamp: the six are over the room of three, so the oldest go until a
    // quarter of the room is free again (two stamps' worth), and the next new stamp does not start
    // another drop at once.
    cache.BeginFrame();
    Use(cache, 20);
    cache.EndFrame();
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Bytes(), 2 * STAMP);
}

TEST_F(StampCacheTest, AStaleStampGoesAfterKeepFramesAndItsStorageServesTheNext) {
    StampCache cache(16 * STAMP);
    cache.BeginFrame();
    const std::uint32_t* storage = Use(cache, 1).pixels.data();
    cache.EndFrame();
    for (std::uint64_t i = 0; i < StampCache::KEEP_FRAMES; ++i) {
        cache.BeginFrame();
        cache.EndFrame();
    }
    EXPECT_EQ(cache.Count(), 1u) << "unseen for KEEP_FRAMES frames, still kept";
    cache.BeginFrame();
    cache.EndFrame();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);

    // Were the storage freed, this would take it.
    const std::vector<std::uint32_t> elsewhere(STAMP / sizeof(std::uint32_t));
    cache.BeginFrame();
    const Stamp& next = Use(cache, 2);
    EXPECT_EQ(next.pixels.data(), storage) << "made in the dropped stamp's storage";
    EXPECT_EQ(next.pixels[0], 0xFF000002u);
    EXPECT_EQ(cache.Bytes(), STAMP);
}

// A turning item: each frame's stamp is like the last one, which is not drawn again.
TEST_F(StampCacheTest, ANewStampTakesThePlaceOfLastFramesLikeOneNotDrawnSince) {
    struct Case {
        const char* what;
        std::uint64_t likeNew;      // the new stamp's likeness (the old one's is 7)
        bool oldDrawnThisFrame;     // the old one drawn before the new one is made
        int framesBetween;          // empty frames between the old one's frame and the new one's
        bool replaced;
    };
    const Case cases[] = {
        {"like, undrawn, the frame after", 7, false, 0, true},
        {"no likeness", 0, false, 0, false},
        {"another likeness", 8, false, 0, false},
        {"the old one drawn this frame too", 7, true, 0, false},
        {"the old one from two frames back", 7, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StampCache cache(64 * STAMP);
        makes = 0;
        cache.BeginFrame();
        const std::uint32_t* storage = Use(cache, 1, 0, 0, 7).pixels.data();
        cache.EndFrame();
        for (int i = 0; i < c.framesBetween; ++i) {
            cache.BeginFrame();
            cache.EndFrame();
        }
        cache.BeginFrame();
        if (c.oldDrawnThisFrame) Use(cache, 1, 0, 0, 7);
        const Stamp& next = Use(cache, 2, 0, 0, c.likeNew);
        EXPECT_EQ(next.pixels[0], 0xFF000002u);
        EXPECT_EQ(next.pixels.data() == storage, c.replaced) << "made in the old one's storage";
        cache.EndFrame();
        EXPECT_EQ(cache.Count(), c.replaced ? 1u : 2u);
        EXPECT_EQ(cache.Bytes(), cache.Count() * STAMP);
        cache.BeginFrame();
        Use(cache, 1, 0, 0, 7);
        EXPECT_EQ(makes, c.replaced ? 3 : 2) << "the old one is made again only when it was replaced";
        cache.EndFrame();
    }
}

}  // namespace
}  // namespace cr::soft
