// The window keeps its last frame and the CPU painter draws only where the next one differs. Over a
// long stretch of the built-in player's game (the menu, the slide to play, the ring turning and at rest,
// balls with their trails, the hint's hand, scores, effects), every frame so drawn must equal the same
// draw list painted whole by a painter of its own, pixel for pixel, on a small and on a big screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/parse_args.h"
#include "app/session.h"
#include "platform/draw/soft_painter.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/text_cache.h"
#include "sdl_fixture.h"
#include "support/fresh_dir.h"

namespace cr::sdl::test {
namespace {

struct ScreenCase {
    const char* name;
    int width, height;
    int frames, every;  // frames played, and every how many a frame is compared
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name << " " << c.width << "x" << c.height; }

class SteadyFrameTest : public OffScreenTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(SteadyFrameTest, DrawingOnlyWhatChangedGivesTheFrameAWholePaintGives) {
    const ScreenCase sc = GetParam();
    if (std::getenv("CHROMARING_SDL_RASTERISER")) GTEST_SKIP() << "SDL's own rasteriser keeps no frame";
    Open(OffScreenSettings(sc.width, sc.height));
    ASSERT_NE(backend->CpuPainter(), nullptr);
    std::string error;
    app::Session session(*backend, app::SessionSettings{.options = cr::testing::ParseArgs("--autoplay"),
                                                        .dataDir = cr::testing::FreshDir("steady-frame"),
                                                        .seed = 3,
                                                        .clocksFollowFrames = true});
    ASSERT_TRUE(session.Start(error)) << error;
    // The same font at the same sizes as the window's, so the texts are the same glyphs.
    FontSet fonts;
    ASSERT_TRUE(fonts.Open("", error)) << error;
    TextCache texts(nullptr, fonts);
    soft::SoftPainter whole(&texts);
    const std::size_t all = static_cast<std::size_t>(sc.width) * static_cast<std::size_t>(sc.height);
    std::vector<std::uint32_t> fresh(all);
    int compared = 0, partly = 0;
    for (int frame = 1; frame <= sc.frames; ++frame) {
        InputState input;
        float dt = 0;
        ASSERT_TRUE(backend->Frame(input, dt));
        ASSERT_TRUE(session.Step(input, 1.0f / 60.0f));
        const PaintStats drawn = backend->LastPaint();
        // The painter of the whole frame sees every frame, so its stamps age as the window's do.
        std::fill(fresh.begin(), fresh.end(), 0x00D0C0B0u);  // anything but the game's pixels
        soft::Canvas canvas{fresh.data(), sc.width, sc.height, sc.width};
        whole.Paint(session.LastDrawList(), canvas);
        texts.EndFrame();
        if (frame % sc.every != 0) continue;
        ++compared;
        if (drawn.changedPixels < all) ++partly;
        FramePixels shown;
        ASSERT_TRUE(backend->ReadLastFrame(shown, error)) << error;
        ASSERT_EQ(shown.width, sc.width);
        ASSERT_EQ(shown.height, sc.height);
        for (int y = 0; y < sc.height; ++y)
            for (int x = 0; x < sc.width; ++x) {
                const std::uint8_t* p = shown.At(x, y);
                const std::uint32_t rgb = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
                const std::uint32_t want = fresh[static_cast<std::size_t>(y) * static_cast<std::size_t>(sc.width) + static_cast<std::size_t>(x)] & 0xFFFFFFu;
                ASSERT_EQ(rgb, want) << "frame " << frame << ", pixel " << x << ", " << y << " (" << drawn.changedPixels
                                     << " of " << all << " pixels drawn anew)";
            }
    }
    // Most frames were drawn in part: the comparison is of the kept frame, not of frames drawn whole.
    EXPECT_GT(partly, compared / 2) << partly << " of " << compared << " compared frames drawn in part";
}

INSTANTIATE_TEST_SUITE_P(Screens, SteadyFrameTest,
                         ::testing::Values(ScreenCase{"small", 540, 960, 1500, 3},
                                           ScreenCase{"big", 1440, 2560, 900, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cr::sdl::test
