#pragma once
// What the window tests share: the backend opened off screen (SDL's dummy drivers and software
// renderer, so no display or sound card is needed), a camera-only draw list to put items in, and
// reading back the frame.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include <SDL.h>

#include "platform/draw/draw_list.h"
#include "platform/sdl/sdl_backend.h"

namespace cr::sdl::test {

inline BackendSettings OffScreenSettings(int width = 540, int height = 960) {
    BackendSettings s;
    s.width = width;
    s.height = height;
    s.vsync = false;
    s.renderer = "software";
    // ctest runs the drawing tests a second time with SDL's own rasteriser in place of ours.
    s.cpuPainter = std::getenv("CHROMARING_SDL_RASTERISER") == nullptr;
    return s;
}

// Frame time under the test's hand; other threads may move it while the backend waits.
class ManualTicks final : public TickSource {
public:
    static constexpr std::uint64_t PER_SECOND = 1'000'000;
    std::uint64_t Ticks() override { return now.load(); }
    std::uint64_t TicksPerSecond() override { return PER_SECOND; }
    void AdvanceSeconds(double s) { now += static_cast<std::uint64_t>(s * PER_SECOND); }
    std::atomic<std::uint64_t> now{1'000'000};
};

class OffScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { backend.reset(); }

    // Opens a fresh backend; `ticks` replaces the performance counter.
    void Open(BackendSettings settings = OffScreenSettings(), std::unique_ptr<TickSource> ticks = nullptr) {
        backend = std::make_unique<SdlBackend>(std::move(ticks));
        std::string error;
        ASSERT_TRUE(backend->Init(settings, error)) << error;
    }

    // A list framed like the game's camera: orthographic size 5 over the logical screen, black behind.
    DrawList EmptyList() const {
        DrawList list;
        list.orthographicSize = 5;
        list.pixelWidth = backend->ScreenWidth();
        list.pixelHeight = backend->ScreenHeight();
        list.background = {0, 0, 0, 1};
        return list;
    }

    FramePixels DrawAndRead(const DrawList& list) {
        backend->Draw(list);
        FramePixels frame;
        std::string error;
        EXPECT_TRUE(backend->ReadLastFrame(frame, error)) << error;
        return frame;
    }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    SDL_Event WindowEvent(Uint8 what) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = backend->WindowId();
        return e;
    }

    std::unique_ptr<SdlBackend> backend;
};

// A file in the test's temporary folder, named apart from other runs of the same tests.
inline std::string TempFile(const std::string& name) {
    return ::testing::TempDir() + "chromaring_" + std::to_string(getpid()) + "_" + name;
}

// The pixel of a frame where a world point lands (camera at the origin, orthographic size 5).
struct WorldProbe {
    const FramePixels& frame;
    float pixelsPerUnit;
    explicit WorldProbe(const FramePixels& f) : frame(f), pixelsPerUnit(f.height / 10.0f) {}
    const std::uint8_t* operator()(float x, float y) const {
        const int px = static_cast<int>(frame.width * 0.5f + x * pixelsPerUnit);
        const int py = static_cast<int>(frame.height * 0.5f - y * pixelsPerUnit);
        return frame.At(px, py);
    }
};

}  // namespace cr::sdl::test
