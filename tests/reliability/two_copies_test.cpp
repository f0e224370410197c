// Two copies of the game on one data folder, as a player who starts it twice gets. Each copy loads the file once
// and writes its whole map back on every save, so without care the copy that saves last undoes the other's
// progress. The first copy keeps saving; the second plays on the progress it found, keeps nothing, and says so.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game_data.h"
#include "platform/log.h"
#include "platform/native/prefs_file.h"
#include "platform/scene.h"
#include "platform/store/prefs_store.h"
#include "reliability/game_process.h"

namespace cr::reliability {
namespace {

struct Progress {
    int run = 0;    // the number the next start gets
    int level = 0;  // the level index saved
};

// What the next start of the game would read from the folder, through the game's own store and GameData.
Progress SavedProgress(const fs::path& data) {
    log::Capture quiet;  // the start counts itself; its own lines are not what is tested here
    PrefsStore store(std::make_unique<MemoryPrefsStorage>(FilePrefsStorage(data).Load()));
    Scene scene;
    scene.GetServices().prefs = &store;
    const GameData& game = scene.CreateObject("GameData").AddComponent<GameData>();
    scene.AwakePending();
    return {game.gameRun, game.currentLevel};
}

// The run count in prefs.json as it stands, read without the game's store (which would take the folder).
int RunInFile(const fs::path& data) {
    const nlohmann::json file = nlohmann::json::parse(ReadBytes(data / "prefs.json").value_or(""), nullptr, false);
    return file.is_object() ? file.value("RUN", 0) : 0;
}

TEST(TwoCopies, TheSecondCopyPlaysWithoutSavingAndTheFirstKeepsAllItsProgress) {
    TempDir dir("two-copies");
    const fs::path data = dir / "data";
    // An earlier run left some progress.
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--frames", "3000", "--seed", "1", "--data-dir", data.string()})
                  .exitCode,
              0);
    const Progress start = SavedProgress(data);
    ASSERT_GT(start.level, 0);

    // Both play and save at once. The second starts once the first has counted its run, so the first holds the
    // folder, and it plays three times as long, so without the lock its saves would come last and win.
    const auto args = [&](const char* frames, const char* seed, const char* summary) {
        return std::vector<std::string>{"--headless", "--autoplay", "--frames", frames, "--seed", seed, "--data-dir",
                                        data.string(), "--summary", (dir / summary).string()};
    };
    const pid_t first = StartGame(args("20000", "2", "first.json"), "/dev/null", (dir / "first.err").string());
    ASSERT_GT(first, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (RunInFile(data) != start.run + 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(RunInFile(data), start.run + 1) << "the first copy never counted its run";
    const pid_t second = StartGame(args("60000", "3", "second.json"), "/dev/null", (dir / "second.err").string());
    ASSERT_GT(second, 0);
    int status = 0;
    EXPECT_EQ(::waitpid(first, &status, WNOHANG), 0) << "the first copy was done before the second started";

    const int firstStatus = WaitFor(first), secondStatus = WaitFor(second);
    ASSERT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
    ASSERT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0);
    const nlohmann::json firstRun = ReadSummary(dir / "first.json"), secondRun = ReadSummary(dir / "second.json");

    // Both started from the saved progress and both reached new levels, so both tried to save them.
    EXPECT_EQ(firstRun.value("run", -1), start.run);
    EXPECT_EQ(secondRun.value("run", -1), start.run + 1) << "the second copy read the first one's count";
    EXPECT_GT(firstRun.value("levels_completed", 0), 0);
    EXPECT_GT(secondRun.value("levels_completed", 0), 0);

    // The second said once that it keeps nothing, and why; the first said nothing of the kind.
    const std::vector<std::string> secondSaid =
        LinesWith(Finished::Lines(ReadBytes(dir / "second.err").value_or("")), "progress will not be kept");
    EXPECT_EQ(secondSaid, std::vector<std::string>{"progress will not be kept: another copy of the game is using " +
                                                    data.string()});
    EXPECT_TRUE(
        LinesWith(Finished::Lines(ReadBytes(dir / "first.err").value_or("")), "progress will not be kept").empty());

    // Saved: the first copy's run, counted once, and the level it reached.
    const Progress end = SavedProgress(data);
    EXPECT_EQ(end.run, start.run + 1);
    EXPECT_EQ(end.level, firstRun.value("level_index", -1));

    // The lock went with the first copy: the next start saves again.
    ASSERT_EQ(RunGame({"--headless", "--frames", "30", "--data-dir", data.string()}).exitCode, 0);
    EXPECT_EQ(SavedProgress(data).run, start.run + 2);
}

// The lock goes with the process however it ends: a copy killed in the middle of play leaves no stale lock
// behind that would stop the next start from saving.
TEST(TwoCopies, AKilledCopyLetsGoOfTheFolder) {
    TempDir dir("killed-copy");
    const fs::path data = dir / "data";
    const pid_t game = StartGame({"--headless", "--autoplay", "--frames", "100000000", "--seed", "1", "--data-dir",
                                  data.string()});
    ASSERT_GT(game, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (RunInFile(data) != 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(game, SIGKILL);
    const int status = WaitFor(game);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself";
    ASSERT_EQ(RunInFile(data), 2) << "the killed copy never counted its run";

    const Finished next = RunGame({"--headless", "--frames", "30", "--data-dir", data.string()});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_TRUE(LinesWith(next.ErrLines(), "progress will not be kept").empty()) << next.err;
    EXPECT_EQ(RunInFile(data), 3);
}

}  // namespace
}  // namespace cr::reliability
