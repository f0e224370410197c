// Which renderer draws: software OpenGL is told by its renderer string, and on a display without a GPU
// (a virtual X server) the game draws with its CPU painter unless `gpu` is asked for.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sdl/renderer_choice.h"
#include "sdl/sdl_fixture.h"

namespace cr::sdl::test {
namespace {

struct GlCase {
    const char* name;
    const char* renderer;
    bool software;
};

class SoftwareGlTest : public ::testing::TestWithParam<GlCase> {};

TEST_P(SoftwareGlTest, IsToldByTheRendererString) {
    EXPECT_EQ(IsSoftwareGl(GetParam().renderer), GetParam().software) << GetParam().renderer;
}

INSTANTIATE_TEST_SUITE_P(
    Strings, SoftwareGlTest,
    ::testing::Values(GlCase{"Llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true}, GlCase{"Softpipe", "softpipe", true},
                      GlCase{"OldSwrast", "Software Rasterizer", true}, GlCase{"SwrastByName", "Mesa swrast", true},
                      // A GPU driver built with LLVM says so too; only llvmpipe is the CPU.
                      GlCase{"RadeonWithLlvm", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
                      GlCase{"Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                      GlCase{"Nvidia", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                      GlCase{"VirtualGpu", "virgl (Red Hat)", false}, GlCase{"Unknown", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A virtual X server (Xvfb) of our own for the tests of this fixture: it has no direct rendering, so
// its OpenGL is Mesa's software one.
class VirtualDisplayTest : public OffScreenTest {
protected:
    void SetUp() override {
        OffScreenTest::SetUp();
        if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb here";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        server_ = fork();
        ASSERT_GE(server_, 0);
        if (server_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                  "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number, then a newline, once it takes connections; it dies if
        // the pipe is closed before it is done, so the pipe stays open while the server runs.
        numberFd_ = fds[0];
        std::string number;
        for (char c = 0; c != '\n';) {
            pollfd p{numberFd_, POLLIN, 0};
            if (poll(&p, 1, 20000) != 1 || read(numberFd_, &c, 1) != 1) GTEST_SKIP() << "Xvfb did not start";
            if (c != '\n') number += c;
        }
        display_ = ":" + number;
        saved_ = std::getenv("DISPLAY") ? std::optional<std::string>(std::getenv("DISPLAY")) : std::nullopt;
        setenv("DISPLAY", display_.c_str(), 1);
        started_ = true;
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override {
        backend.reset();
        if (started_) {
            if (saved_) setenv("DISPLAY", saved_->c_str(), 1);
            else unsetenv("DISPLAY");
            setenv("SDL_VIDEODRIVER", "dummy", 1);  // as OffScreenTest has it
        }
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        if (numberFd_ >= 0) close(numberFd_);
    }
    BackendSettings Settings(const char* renderer) {
        BackendSettings s = OffScreenSettings();
        s.renderer = renderer;
        s.cpuPainter = true;
        return s;
    }

private:
    pid_t server_ = -1;
    int numberFd_ = -1;  // where the server wrote its display number
    bool started_ = false;
    std::string display_;
    std::optional<std::string> saved_;
};

TEST_F(VirtualDisplayTest, WithoutAGpuTheCpuPainterDrawsAndGpuAsksForOpenGl) {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's software OpenGL leaks a block inside a module it unloads again, which LeakSanitizer can
    // neither name nor be told to ignore; the plain build runs this test.
    GTEST_SKIP() << "OpenGL on Mesa is not leak-checked";
#endif
    Open(Settings(""));
    EXPECT_TRUE(DisplayHasNoGpu(backend->Window()));
    EXPECT_EQ(backend->RendererName(), "software");
    EXPECT_NE(backend->CpuPainter(), nullptr);
    // It draws into the window: the frame reads back.
    DrawList list = EmptyList();
    list.background = {0, 0, 1, 1};
    const FramePixels frame = DrawAndRead(list);
    ASSERT_GT(frame.width, 0);
    EXPECT_EQ(frame.At(3, 3)[2], 255);
    backend.reset();

    std::string error;
    backend = std::make_unique<SdlBackend>();
    if (!backend->Init(Settings("gpu"), error) || backend->RendererName().rfind("opengl", 0) != 0)
        GTEST_SKIP() << "no OpenGL renderer on this display: " << error << backend->RendererName();
    EXPECT_EQ(backend->CpuPainter(), nullptr);
    // The OpenGL of a display without a GPU is the CPU's, and its renderer string says so.
    EXPECT_TRUE(IsSoftwareGl(GlRendererOf(SDL_GetRenderer(backend->Window())))) << GlRendererOf(SDL_GetRenderer(backend->Window()));
}

}  // namespace
}  // namespace cr::sdl::test
