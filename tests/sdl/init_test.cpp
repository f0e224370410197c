// Opening the window backend, and the clear ways it refuses: no display, no font.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "sdl/sdl_fixture.h"

namespace cr::sdl::test {
namespace {

// Runs with the display variables set for one test and restores them afterwards.
class EnvironmentGuard {
public:
    // Copies each value into a std::string, because the pointer getenv returns may stop being
    // valid once the variable is changed. A variable that isn't set is kept as nullopt, which
    // differs from one set to an empty string. The names are stored as bare pointers, so they must
    // outlive the guard; string literals do.
    explicit EnvironmentGuard(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const char* v = std::getenv(n);
            saved_.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
        }
    }
    // Being a destructor, this also runs when a failed ASSERT or a GTEST_SKIP leaves the test
    // early.
    ~EnvironmentGuard() {
        for (const auto& [n, v] : saved_) {
            if (v) setenv(n, v->c_str(), 1);
            else unsetenv(n);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class InitTest : public OffScreenTest {};

TEST_F(InitTest, OpensAWindowOfTheLogicalSize) {
    // A size other than the fixture's default 540 x 960, so the checks below pass only if the
    // settings are really used.
    Open(OffScreenSettings(360, 640));
    EXPECT_EQ(backend->ScreenWidth(), 360);
    EXPECT_EQ(backend->ScreenHeight(), 640);
    EXPECT_STREQ(SDL_GetWindowTitle(backend->Window()), "Chroma Ring");
    EXPECT_EQ(backend->RendererName(), "software");
    EXPECT_TRUE(SDL_GetWindowFlags(backend->Window()) & SDL_WINDOW_RESIZABLE);
}

// Each check streams the whole message, so a failure shows what was said instead.
void ExpectHeadlessAdvice(const std::string& error) {
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_NE(error.find("SDL_VIDEODRIVER=dummy"), std::string::npos) << error;
}

TEST_F(InitTest, NamedDisplayThatIsNotThereFailsWithAdvice) {
    // Must come before the setenv calls, so that it saves the "dummy" driver SetUp chose.
    EnvironmentGuard guard{"SDL_VIDEODRIVER", "DISPLAY"};
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", ":4711", 1);
    // A local backend rather than Open, which asserts that Init succeeds.
    SdlBackend b;
    std::string error;
    EXPECT_FALSE(b.Init(OffScreenSettings(), error));
    ExpectHeadlessAdvice(error);
}

// Without any display SDL would quietly draw off screen, and the player would see nothing.
TEST_F(InitTest, NoDisplayAtAllFailsWithAdvice) {
    EnvironmentGuard guard{"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SdlBackend b;
    std::string error;
    if (b.Init(OffScreenSettings(), error))
        GTEST_SKIP() << "this machine shows windows without X11 or Wayland (" << SDL_GetCurrentVideoDriver() << ")";
    ExpectHeadlessAdvice(error);
}

TEST_F(InitTest, TheGameExitsWithCodeTwoWithoutADisplay) {
    const std::string err = TempFile("no_display_stderr.txt");
    // SetUp has put SDL_VIDEODRIVER=dummy into this process and the child would inherit it, so env
    // -u drops it for the child alone. That is why no guard is needed here.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy '" +
                                std::string(CHROMARING_BINARY) + "' --frames 1 2> '" + err + "'";
    // The result is a wait status, not the exit code: on Linux an exit with 2 comes back as 512,
    // hence the macros below.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 0) GTEST_SKIP() << "this machine shows windows without X11 or Wayland";
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(err.c_str());
    ExpectHeadlessAdvice(text.str());
}

TEST_F(InitTest, MissingFontFailsNamingTheOption) {
    BackendSettings s = OffScreenSettings();
    s.fontPath = "/nowhere/NoSuchFont.ttf";
    SdlBackend b;
    std::string error;
    EXPECT_FALSE(b.Init(s, error));
    EXPECT_NE(error.find("/nowhere/NoSuchFont.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find("--font"), std::string::npos) << error;
}

TEST_F(InitTest, AnotherFontDrawsBothWeights) {
    BackendSettings s = OffScreenSettings();
    s.fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    Open(s);
    // The draw item holds only a pointer to the text, so the string has to live until Draw has
    // run.
    static const std::string word = "Mono";
    DrawList list = EmptyList();
    for (const bool bold : {false, true}) {
        DrawItem& d = list.items.emplace_back();
        d.kind = DrawKind::Text;
        d.text = &word;
        d.fontSize = 0.5f;
        d.bold = bold;
        d.position = {0, bold ? 1.0f : -1.0f, 0};
    }
    backend->Draw(list);
    // Same word and same size, so only the weight tells the two apart: each must be rendered and
    // kept as its own entry.
    EXPECT_EQ(backend->Texts().Renders(), 2u);
    EXPECT_EQ(backend->Texts().Size(), 2u) << "a weight failed to render";
    EXPECT_EQ(backend->LastPaint().drawn, 2u);
}

TEST_F(InitTest, ShutdownTwiceAndReopenWork) {
    Open();
    backend->Shutdown();
    backend->Shutdown();
    std::string error;
    // Init runs again on the same object, so Shutdown has to leave it in a state that can be
    // opened anew.
    ASSERT_TRUE(backend->Init(OffScreenSettings(), error)) << error;
    InputState in;
    float dt = 0;
    EXPECT_TRUE(backend->Frame(in, dt));
}

}  // namespace
}  // namespace cr::sdl::test
