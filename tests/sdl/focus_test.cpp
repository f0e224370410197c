// The frame loop stands still while the window is away (minimised or without focus): Frame blocks, and
// the time spent away never reaches the game. Time comes from a hand-driven clock, so a ten-second
// absence takes the test a few milliseconds.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

#include "sdl/sdl_fixture.h"

namespace cr::sdl::test {
namespace {

TEST(FrameClockTest, BackgroundTimeIsLeftOut) {
    ManualTicks ticks;
    FrameClock clock(ticks);
    EXPECT_FLOAT_EQ(clock.NextFrame(), FrameClock::FIRST_FRAME);
    ticks.AdvanceSeconds(0.020);
    EXPECT_NEAR(clock.NextFrame(), 0.020f, 1e-6f);

    ticks.AdvanceSeconds(0.004);
    clock.Pause();
    ticks.AdvanceSeconds(30);
    clock.Pause();  // a second notice of the same absence must not restart it
    ticks.AdvanceSeconds(30);
    clock.Resume();
    ticks.AdvanceSeconds(0.006);
    EXPECT_NEAR(clock.NextFrame(), 0.010f, 1e-6f);

    // A frame asked for while stopped ends the absence first.
    clock.Pause();
    ticks.AdvanceSeconds(5);
    EXPECT_NEAR(clock.NextFrame(), 0.0f, 1e-6f);
    EXPECT_FALSE(clock.Paused());
}

struct AwayCase {
    const char* name;
    Uint8 leave, back;
};

void PrintTo(const AwayCase& c, std::ostream* os) { *os << c.name; }

class AwayTest : public OffScreenTest, public ::testing::WithParamInterface<AwayCase> {
protected:
    ManualTicks* ticks = nullptr;

    void OpenWithManualClock() {
        auto t = std::make_unique<ManualTicks>();
        ticks = t.get();
        Open(OffScreenSettings(), std::move(t));
    }
    float Step(InputState* out = nullptr) {
        InputState in;
        float dt = -1;
        EXPECT_TRUE(backend->Frame(in, dt));
        if (out) *out = in;
        return dt;
    }
    // From another thread: waits until Frame is blocked in the background, lets `seconds` pass there,
    // then sends `events`. Returns whether the backend was seen waiting.
    std::thread ComeBackLater(double seconds, std::vector<SDL_Event> events, bool& sawWaiting) {
        return std::thread([this, seconds, events, &sawWaiting] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!backend->InBackground() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawWaiting = backend->InBackground();
            ticks->AdvanceSeconds(seconds);
            for (SDL_Event e : events) SDL_PushEvent(&e);
        });
    }
};

// The frame that comes back says so (Key::CameBack, which pauses a game), once.
TEST_P(AwayTest, FrameWaitsAndTheAbsenceTakesNoGameTime) {
    OpenWithManualClock();
    InputState in;
    Step(&in);
    EXPECT_FALSE(in.KeyDown(Key::CameBack));
    ticks->AdvanceSeconds(0.016);
    EXPECT_NEAR(Step(&in), 0.016f, 1e-5f);
    EXPECT_FALSE(in.KeyDown(Key::CameBack));

    ticks->AdvanceSeconds(0.005);
    Push(WindowEvent(GetParam().leave));
    bool sawWaiting = false;
    std::thread back = ComeBackLater(10.0, {WindowEvent(GetParam().back)}, sawWaiting);
    const float dt = Step(&in);
    back.join();
    EXPECT_TRUE(sawWaiting) << "Frame returned without waiting for the window";
    EXPECT_NEAR(dt, 0.005f, 1e-5f) << "the ten seconds away reached the game";
    EXPECT_FALSE(backend->InBackground());
    EXPECT_TRUE(in.KeyDown(Key::CameBack)) << "the game was not told it had been away";

    ticks->AdvanceSeconds(0.016);
    EXPECT_NEAR(Step(&in), 0.016f, 1e-5f);
    EXPECT_FALSE(in.KeyDown(Key::CameBack)) << "told twice";
}

INSTANTIATE_TEST_SUITE_P(Ways, AwayTest,
                         ::testing::Values(AwayCase{"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                                           AwayCase{"minimise", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AwayTest, ClosingWhileAwayEndsTheRun) {
    OpenWithManualClock();
    Step();
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    bool sawWaiting = false;
    std::thread later = ComeBackLater(1.0, {quit}, sawWaiting);
    InputState in;
    float dt = 0;
    EXPECT_FALSE(backend->Frame(in, dt));
    later.join();
    EXPECT_TRUE(sawWaiting);
    EXPECT_TRUE(in.quit);
}

// A press held when the window went away is over when it comes back, and nothing done meanwhile counts.
TEST_F(AwayTest, PressHeldWhenLeavingIsReleasedAndInputAwayIsDropped) {
    OpenWithManualClock();
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.windowID = backend->WindowId();
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 100;
    Push(down);
    InputState in;
    Step(&in);
    ASSERT_TRUE(in.pointerHeld);

    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_r;
    SDL_Event press = down;
    press.button.x = 400;
    bool sawWaiting = false;
    std::thread back = ComeBackLater(2.0, {key, press, WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, sawWaiting);
    Step(&in);
    back.join();
    EXPECT_TRUE(sawWaiting);
    EXPECT_TRUE(in.pointerUp);
    EXPECT_FALSE(in.pointerHeld);
    EXPECT_FALSE(in.pointerDown) << "a press made while away reached the game";
    EXPECT_FALSE(in.KeyDown(Key::R)) << "a key pressed while away reached the game";
}

}  // namespace
}  // namespace cr::sdl::test
