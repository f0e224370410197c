// The showcase scene, drawn off screen with the software renderer, against a reference picture that was
// checked by eye. A failing run leaves its own picture next to the test's temporary files to compare.
// After an intended change in drawing, CHROMARING_UPDATE_REFERENCE=1 writes a new reference (check it!).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/draw/png_file.h"
#include "platform/scene.h"
#include "scene/showcase_scene.h"
#include "sdl/sdl_fixture.h"

namespace cr::sdl::test {
namespace {

const std::string REFERENCE = std::string(CHROMARING_TEST_DATA) + "/sdl/showcase_reference.png";

struct Comparison {
    bool sameSize = false;
    std::size_t pixels = 0;
    std::size_t off = 0;      // pixels with some channel differing by more than the tolerance
    double meanDifference = 0;  // per channel, over the whole picture
};

// Rasterisers may round an edge pixel differently; a change in what is drawn moves far more pixels.
constexpr int TOLERANCE = 24;

Comparison Compare(const FramePixels& frame, const std::uint8_t* ref, int w, int h) {
    Comparison c;
    c.sameSize = frame.width == w && frame.height == h;
    if (!c.sameSize) return c;
    c.pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    double total = 0;
    for (std::size_t i = 0; i < c.pixels; ++i) {
        int worst = 0;
        for (int k = 0; k < 3; ++k) {
            const int d = std::abs(frame.rgba[i * 4 + k] - ref[i * 4 + k]);
            worst = std::max(worst, d);
            total += d;
        }
        if (worst > TOLERANCE) ++c.off;
    }
    c.meanDifference = total / (3.0 * static_cast<double>(c.pixels));
    return c;
}

// Runs the scene like the game does, so the frame drawn is frame `frames`.
FramePixels DrawShowcase(SdlBackend& backend, int frames) {
    SceneSettings ss;
    ss.screenWidth = backend.ScreenWidth();
    ss.screenHeight = backend.ScreenHeight();
    Scene scene(ss);
    std::string error;
    const auto run = scene::BuildShowcaseScene(scene, {}, error);
    EXPECT_TRUE(run) << error;
    DrawList list;
    InputState in;
    float dt = 0;
    for (int i = 0; i < frames; ++i) {
        EXPECT_TRUE(backend.Frame(in, dt));
        scene.Frame(dt, in);
        BuildDrawList(scene, list);
        backend.Draw(list);
    }
    FramePixels frame;
    EXPECT_TRUE(backend.ReadLastFrame(frame, error)) << error;
    return frame;
}

class ShowcaseTest : public OffScreenTest {};

TEST_F(ShowcaseTest, LooksLikeItsReference) {
    Open();
    const FramePixels frame = DrawShowcase(*backend, 3);
    std::string error;
    if (const char* update = std::getenv("CHROMARING_UPDATE_REFERENCE"); update && *update == '1') {
        ASSERT_TRUE(WritePng(REFERENCE, frame, error)) << error;
        GTEST_SKIP() << "wrote " << REFERENCE;
    }
    int w = 0, h = 0, n = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> ref(stbi_load(REFERENCE.c_str(), &w, &h, &n, 4), stbi_image_free);
    ASSERT_TRUE(ref) << "cannot read " << REFERENCE;
    const Comparison c = Compare(frame, ref.get(), w, h);
    const std::string actual = TempFile("showcase_actual.png");
    if (!c.sameSize || c.off > c.pixels / 500 || c.meanDifference > 1.0) WritePng(actual, frame, error);
    ASSERT_TRUE(c.sameSize) << frame.width << "x" << frame.height << " against " << w << "x" << h;
    EXPECT_LE(c.off, c.pixels / 500) << "pixels differ; this run's picture: " << actual;
    EXPECT_LE(c.meanDifference, 1.0) << "this run's picture: " << actual;
}

// The comparison itself must see a real change: the reference against a frame with one item moved.
TEST_F(ShowcaseTest, ComparisonNoticesAMovedItem) {
    Open();
    FramePixels frame = DrawShowcase(*backend, 1);
    FramePixels moved = frame;
    // The multiplier text, shifted right by 6 pixels.
    for (int y = 200; y < 290; ++y)
        for (int x = frame.width - 1; x >= 6; --x)
            std::memcpy(&moved.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4],
                        frame.At(x - 6, y), 4);
    const Comparison same = Compare(frame, frame.rgba.data(), frame.width, frame.height);
    const Comparison differs = Compare(moved, frame.rgba.data(), frame.width, frame.height);
    EXPECT_EQ(same.off, 0u);
    EXPECT_GT(differs.off, differs.pixels / 500);
}

// The command line's way to the same picture: --screenshot writes frame N as a PNG.
TEST_F(ShowcaseTest, CommandLineScreenshotMatches) {
    const std::string out = TempFile("showcase_cli.png");
    std::remove(out.c_str());
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(CHROMARING_BINARY) +
                                "' --scene showcase --renderer software --screenshot '" + out + "' --at-frame 3";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int w = 0, h = 0, n = 0, rw = 0, rh = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> shot(stbi_load(out.c_str(), &w, &h, &n, 4), stbi_image_free);
    std::unique_ptr<stbi_uc, void (*)(void*)> ref(stbi_load(REFERENCE.c_str(), &rw, &rh, &n, 4), stbi_image_free);
    ASSERT_TRUE(shot) << "no picture at " << out;
    std::remove(out.c_str());
    ASSERT_TRUE(ref);
    FramePixels frame;
    frame.width = w;
    frame.height = h;
    frame.rgba.assign(shot.get(), shot.get() + static_cast<std::size_t>(w) * h * 4);
    const Comparison c = Compare(frame, ref.get(), rw, rh);
    ASSERT_TRUE(c.sameSize);
    EXPECT_LE(c.off, c.pixels / 500);
}

}  // namespace
}  // namespace cr::sdl::test
