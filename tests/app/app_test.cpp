#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "reliability/game_process.h"
#include "support/run_game.h"

namespace {

using GameRun = cr::testing::ProcessResult;
GameRun RunGame(const std::string& args) { return cr::testing::RunGameBinary(args); }

std::filesystem::path TempDir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("chromaring-app-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

TEST(AppCommandLine, HeadlessRunsTheAskedFramesAndWritesASummary) {
    const auto dir = TempDir("summary");
    const auto summary = dir / "s.json";
    const GameRun r = RunGame("--headless --frames 600 --seed 1 --data-dir " + (dir / "data").string() + " --summary " +
                          summary.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(summary);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j.at("frames").get<int>(), 600);
    EXPECT_TRUE(j.at("wall_seconds").is_number());
}

// A headless run takes its screen from --window and stops at the frame whose draw list it writes, even past
// the 600 frames it would otherwise run; the list holds what a player sees there.
TEST(AppCommandLine, HeadlessDrawListOfAFrameAtTheAskedScreenSize) {
    const auto dir = TempDir("drawlist");
    const auto file = dir / "frame.json";
    const auto summary = dir / "s.json";
    const GameRun r = RunGame("--headless --window 360x800 --seed 3 --view settings --at-frame 700 --draw-list " +
                              file.string() + " --data-dir " + (dir / "data").string() + " --summary " +
                              summary.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(file);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j.at("screen"), nlohmann::json::array({360, 800}));
    EXPECT_EQ(j.at("safe"), nlohmann::json::array({0, 0, 360, 800}));
    bool settingsTitle = false;
    for (const auto& item : j.at("items")) {
        ASSERT_TRUE(item.contains("kind") && item.contains("rect") && item.contains("color")) << item.dump();
        if (item.at("kind") == "text" && item.at("text") == "Settings") settingsTitle = true;
    }
    EXPECT_TRUE(settingsTitle) << "the settings screen's title is drawn at frame 700";
    std::ifstream sin(summary);
    EXPECT_EQ(nlohmann::json::parse(sin).at("frames").get<int>(), 700);

    // A run that ends before the frame (here after one game) says so and writes nothing.
    const auto late = dir / "late.json";
    const GameRun ended = RunGame("--headless --autoplay --seed 1 --stop-after-games 1 --at-frame 1000000 --draw-list " +
                                  late.string() + " --data-dir " + (dir / "data2").string());
    EXPECT_EQ(ended.exitCode, 1) << ended.output;
    EXPECT_NE(ended.output.find("before --at-frame 1000000; no draw list was written"), std::string::npos) << ended.output;
    EXPECT_FALSE(std::filesystem::exists(late));
}

TEST(AppCommandLine, HelpVersionAndMistakes) {
    const struct {
        const char* args;
        int exitCode;
        const char* says;
    } cases[] = {
        {"--help", 0, "--headless"},
        {"--version", 0, "chromaring "},
        {"--bogus", 2, "unknown option '--bogus'"},
        {"--frames", 2, "--frames needs a value"},
        {"--frames ten", 2, "--frames needs a whole number"},
        {"--window 12", 2, "--window needs WxH"},
        {"--audio-out run.wav", 2, "--audio-out goes with --headless"},
        {"--headless --audio-out /nonexistent-folder/run.wav", 2, "cannot write /nonexistent-folder/run.wav"},
    };
    for (const auto& c : cases) {
        const GameRun r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

// Every option that takes a value refuses one it cannot mean, with exit code 2, before anything runs or is
// saved: an empty text (an empty --data-dir was the real save folder; an empty --replay or --check-levels, a
// plain game), a frame count of 0 (it meant no limit, so a headless run never ended) or beyond 10^9, a renderer
// or a view that does not exist, and a value given to a switch.
TEST(AppCommandLine, ValuesThatCannotBeMeantAreRefused) {
    cr::reliability::TempDir home("home");
    // Where the game keeps its saves when no --data-dir is given; it must stay empty.
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--data-dir", ""}, "--data-dir needs a folder, not an empty text"},
        {{"--data-dir="}, "--data-dir needs a folder, not an empty text"},
        {{"--check-levels", ""}, "--check-levels needs a file name, not an empty text"},
        {{"--replay", ""}, "--replay needs a file name, not an empty text"},
        {{"--levels", ""}, "--levels needs a file name, not an empty text"},
        {{"--texts", ""}, "--texts needs a file name, not an empty text"},
        {{"--summary", ""}, "--summary needs a file name, not an empty text"},
        {{"--record", ""}, "--record needs a file name, not an empty text"},
        {{"--screenshot", ""}, "--screenshot needs a file name, not an empty text"},
        {{"--font", ""}, "--font needs a file name, not an empty text"},
        {{"--scene", ""}, "--scene needs a scene name, not an empty text"},
        {{"--view", ""}, "--view needs a view name, not an empty text"},
        {{"--view", "nosuch"}, "--view takes one of menu, play, "},
        {{"--renderer", ""}, "--renderer needs software or gpu, not an empty text"},
        {{"--renderer", "nosuch"}, "--renderer takes software or gpu, not 'nosuch'"},
        {{"--frames", "0"}, "--frames needs a whole number from 1 to 1000000000, not '0'"},
        {{"--frames", "1000000001"}, "--frames needs a whole number from 1 to 1000000000, not '1000000001'"},
        {{"--frames", "18446744073709551616"}, "--frames needs a whole number from 1 to 1000000000"},
        {{"--at-frame", "1000000001"}, "--at-frame needs a frame number from 1 to 1000000000, not '1000000001'"},
        {{"--seed", ""}, "--seed needs a whole number, not ''"},
        {{"--headless=no"}, "--headless takes no value"},
        {{"--debug=0"}, "--debug takes no value"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--headless", "--frames", "30"};  // what runs if the value slips through
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string shown;
        for (const std::string& a : c.args) shown += " '" + a + "'";
        SCOPED_TRACE(shown);
        const cr::reliability::Finished f = cr::reliability::RunGame(args, {.timeoutSeconds = 30});
        EXPECT_EQ(f.exitCode, 2) << f.out << f.err;
        EXPECT_EQ(f.ErrLines().size(), 1u) << f.err;
        EXPECT_NE(f.err.find("chromaring: " + c.says), std::string::npos) << f.err;
        EXPECT_EQ(cr::reliability::Listing(home.Path()), std::vector<std::string>{}) << "something was saved";
    }
    unsetenv("XDG_DATA_HOME");
}

std::vector<char> FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

nlohmann::json SummaryWithoutWallClock(const std::filesystem::path& file) {
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::parse(in);
    j.erase("wall_seconds");
    return j;
}

// A window run that saves frame N steps 1/60 s a frame whatever the machine's speed: two runs save the same
// picture, and the game stands where the headless game (fixed 1/60 s frames) stands after N frames. The
// cases catch the camera mid-slide and the built-in player mid-game, where any other frame length shows.
TEST(AppWindow, ScreenshotRunsStepAFixedSixtiethOfASecond) {
#ifndef CHROMARING_HAVE_SDL
    GTEST_SKIP() << "this build has no window";
#endif
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const struct {
        const char* args;
        int frame;
    } cases[] = {
        {"--view settings --seed 1", 20},
        {"--autoplay --seed 2", 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto dir = TempDir("shot");
        const std::string frame = std::to_string(c.frame);
        for (const char* name : {"a", "b"}) {
            const GameRun r = RunGame(std::string(c.args) + " --renderer software --window 1080x1920 --screenshot " +
                                      (dir / name).string() + ".png --at-frame " + frame + " --summary " +
                                      (dir / name).string() + ".json --data-dir " + (dir / name).string());
            ASSERT_EQ(r.exitCode, 0) << r.output;
        }
        const GameRun h = RunGame(std::string(c.args) + " --headless --frames " + frame + " --summary " +
                                  (dir / "h.json").string() + " --data-dir " + (dir / "h").string());
        ASSERT_EQ(h.exitCode, 0) << h.output;

        const std::vector<char> a = FileBytes(dir / "a.png");
        ASSERT_GT(a.size(), 1000u);
        EXPECT_TRUE(a == FileBytes(dir / "b.png")) << "two runs saved different pictures of frame " << frame;
        const nlohmann::json window = SummaryWithoutWallClock(dir / "a.json");
        EXPECT_EQ(window.at("frames"), c.frame);
        EXPECT_EQ(window, SummaryWithoutWallClock(dir / "b.json"));
        EXPECT_EQ(window, SummaryWithoutWallClock(dir / "h.json"));
    }
}


// The chunks of an animated WebP that a clip's reader relies on: the canvas, and each frame's duration.
struct WebpAnimation {
    bool valid = false;
    int width = 0, height = 0;
    std::vector<int> durationsMs;
};

WebpAnimation ParseWebpAnimation(const std::vector<char>& bytes) {
    WebpAnimation anim;
    const auto u8 = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])); };
    const auto le = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int b = n - 1; b >= 0; --b) v = v << 8 | u8(at + b);
        return v;
    };
    if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF" || std::string(bytes.data() + 8, 4) != "WEBP")
        return anim;
    if (le(4, 4) + 8 != bytes.size()) return anim;
    bool sawAnim = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string fourcc(bytes.data() + at, 4);
        const std::size_t size = le(at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) return anim;
        if (fourcc == "VP8X" && size >= 10) {
            anim.width = static_cast<int>(le(body + 4, 3)) + 1;
            anim.height = static_cast<int>(le(body + 7, 3)) + 1;
        } else if (fourcc == "ANIM") {
            sawAnim = true;
        } else if (fourcc == "ANMF" && size >= 16) {
            anim.durationsMs.push_back(static_cast<int>(le(body + 12, 3)));
        }
        at = body + size + (size & 1);
    }
    anim.valid = sawAnim && anim.width > 0;
    return anim;
}

// A clip is drawn offscreen with fixed 1/60 s steps: two runs write the same bytes, its frames are the run's
// every (60 / fps)th, and together they last as long as the run. The game stands where the headless game does.
TEST(AppWindow, VideoRunsWriteTheSameAnimatedWebpEveryTime) {
#ifndef CHROMARING_HAVE_SDL
    GTEST_SKIP() << "this build has no window";
#endif
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const struct {
        const char* args;
        int frames, fps, width, height;
    } cases[] = {
        {"", 120, 30, 540, 960},
        {"--video-fps 20 --window 270x480", 90, 20, 270, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto dir = TempDir("clip");
        const std::string frames = std::to_string(c.frames);
        for (const char* name : {"a", "b"}) {
            const GameRun r = RunGame(std::string("--autoplay --seed 2 --renderer software --frames ") + frames + " " +
                                      c.args + " --video " + (dir / name).string() + ".webp --summary " +
                                      (dir / name).string() + ".json --data-dir " + (dir / name).string());
            ASSERT_EQ(r.exitCode, 0) << r.output;
        }
        const GameRun h = RunGame("--autoplay --seed 2 --headless --frames " + frames + " --summary " +
                                  (dir / "h.json").string() + " --data-dir " + (dir / "h").string());
        ASSERT_EQ(h.exitCode, 0) << h.output;

        const std::vector<char> a = FileBytes(dir / "a.webp");
        EXPECT_TRUE(a == FileBytes(dir / "b.webp")) << "two runs wrote different clips";
        const WebpAnimation anim = ParseWebpAnimation(a);
        ASSERT_TRUE(anim.valid) << "not an animated WebP (" << a.size() << " bytes)";
        EXPECT_EQ(anim.width, c.width);
        EXPECT_EQ(anim.height, c.height);
        // The encoder folds a frame that repeats the one before into its duration (the menu stands still), so
        // every frame must start on a kept frame's time, k * 1000 / fps ms, and the last end on the run's.
        const int kept = c.frames * c.fps / 60;
        ASSERT_GE(anim.durationsMs.size(), 2u);
        EXPECT_LE(anim.durationsMs.size(), static_cast<std::size_t>(kept));
        int at = 0, k = 0;
        for (int d : anim.durationsMs) {
            while (k * 1000 / c.fps < at) ++k;
            EXPECT_EQ(k * 1000 / c.fps, at) << "a frame starts between two kept frames";
            at += d;
        }
        EXPECT_EQ(at, kept * 1000 / c.fps);
        EXPECT_EQ(at, c.frames * 1000 / 60);
        const nlohmann::json window = SummaryWithoutWallClock(dir / "a.json");
        EXPECT_EQ(window.at("frames"), c.frames);
        EXPECT_EQ(window, SummaryWithoutWallClock(dir / "h.json"));
    }
}

// A replayed clip plays the recording's input on the window, at the recording's screen size (its pointer
// positions are pixels of that screen), and ends where the recorded run ended.
TEST(AppWindow, VideoOfAReplayEndsWhereTheRecordingDid) {
#ifndef CHROMARING_HAVE_SDL
    GTEST_SKIP() << "this build has no window";
#endif
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto dir = TempDir("replayclip");
    const GameRun rec = RunGame("--headless --autoplay --seed 3 --frames 120 --record " + (dir / "r.rec").string() +
                                " --summary " + (dir / "h.json").string() + " --data-dir " + (dir / "h").string());
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    const GameRun clip = RunGame("--replay " + (dir / "r.rec").string() + " --renderer software --video " +
                                 (dir / "r.webp").string() + " --summary " + (dir / "v.json").string() +
                                 " --data-dir " + (dir / "v").string());
    ASSERT_EQ(clip.exitCode, 0) << clip.output;
    const WebpAnimation anim = ParseWebpAnimation(FileBytes(dir / "r.webp"));
    ASSERT_TRUE(anim.valid);
    EXPECT_EQ(anim.width, 1080);
    EXPECT_EQ(anim.height, 1920);
    const nlohmann::json recorded = SummaryWithoutWallClock(dir / "h.json");
    const nlohmann::json replayed = SummaryWithoutWallClock(dir / "v.json");
    EXPECT_EQ(replayed.at("state_hash"), recorded.at("state_hash"));
    EXPECT_EQ(replayed.at("frames"), recorded.at("frames"));
}

TEST(AppWindow, VideoOptionsRefuseWhatCannotMakeAClip) {
    const char* cases[] = {
        "--video",
        "--video= --frames 10",
        "--video-fps 0 --video x.webp",
        "--video-fps 61 --video x.webp",
        "--video-fps 2.5 --video x.webp",
        "--headless --video x.webp",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const GameRun r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("--video"), std::string::npos) << r.output;
    }
}
}  // namespace

namespace {

// A player's Ctrl-C or the session manager's SIGTERM: the run finishes its frame, writes its summary and
// exits 0, and what it saved is whole.
TEST(AppSignals, StopLetsTheRunFinishCleanly) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        cr::reliability::TempDir dir("signal");
        const auto data = dir / "data", summary = dir / "summary.json", out = dir / "out";
        const pid_t pid = cr::reliability::StartGame({"--headless", "--autoplay", "--seed", "3", "--frames",
                                                      "100000000", "--data-dir", data.string(), "--summary",
                                                      summary.string()},
                                                     out.string(), (dir / "err").string());
        ASSERT_GT(pid, 0);
        // The game saves its run count as soon as its scene is built, after the handlers are in place.
        for (int i = 0; i < 500 && !std::filesystem::exists(data / "prefs.json"); ++i) ::usleep(10'000);
        ASSERT_TRUE(std::filesystem::exists(data / "prefs.json"));
        ::usleep(100'000);
        ::kill(pid, sig);
        const int status = cr::reliability::WaitFor(pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const nlohmann::json s = cr::reliability::ReadSummary(summary);
        ASSERT_TRUE(s.is_object());
        EXPECT_GT(s["frames"].get<std::uint64_t>(), 0u);
        EXPECT_LT(s["frames"].get<std::uint64_t>(), 100000000u);
        const std::string said =
            cr::reliability::ReadBytes(out).value_or("") + cr::reliability::ReadBytes(dir / "err").value_or("");
        EXPECT_NE(said.find("stopped by a signal after"), std::string::npos) << said;
        const nlohmann::json prefs =
            nlohmann::json::parse(cr::reliability::ReadBytes(data / "prefs.json").value_or(""), nullptr, false);
        EXPECT_TRUE(prefs.is_object() && prefs.contains("RUN"));
    }
}

}  // namespace
