// The whole game, as a player meets it: the real scene on the headless backend, the built-in player,
// saves across restarts, recorded runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "fx/audio_controller.h"
#include "fx/music_player.h"
#include "support/run_game.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "platform/camera.h"
#include "platform/store/prefs_store.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ring/gyro.h"
#include "scene/game_scene.h"
#include "scene/game_world.h"
#include "ui/camera_view_mover.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

using testing::FreshDir;
using testing::GameWorld;

// Four colours and a goal out of reach: an untouched ring cannot win by luck.
constexpr const char* LOSING_LEVEL = R"([{"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100000,"COLOR_SET":[0,1,2,3],
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[3,4,5]},
          {"COLOR_TYPE":"TYPE_3","SUB_ARCS":[6,7,8]},{"COLOR_TYPE":"TYPE_4","SUB_ARCS":[9,10,11]}],
  "EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}],"BALL":{"MIN_BALL_SPEED":3}}])";

// A saved game is not needed here: the empty prefs start the player at level index 0, which is the
// value the last two checks expect to find unchanged after the loss.
TEST(GameFlow, WithNoInputTheRingDiesAndTheGameOverViewFollowsAfterASecondAndAHalf) {
    GameWorld w({}, LOSING_LEVEL);
    for (int i = 0; i < 5; ++i) w.Frame();
    w.Tap("PlayButton");
    GameManager& gm = *GameManager::gm;
    ASSERT_TRUE(gm.isPlaying);
    CameraViewMover& views = *CameraViewMover::cvm;
    ASSERT_FALSE(views.gameOverView->ActiveSelf());

    int frames = 0;
    // The cap is 36000 frames, ten minutes at 60 frames a second. A ring that never broke would
    // then fail the assertion below instead of hanging the test.
    while (!gm.isGameOver && frames < 60 * 600) {
        w.Frame();
        ++frames;
    }
    ASSERT_TRUE(gm.isGameOver) << "an untouched ring must eventually break";
    EXPECT_FALSE(Gyro::g->IsAlive());
    // The deciding frame is this one; the view is switched on 1.3 s of game time later.
    int untilView = 0;
    // The limit of 200 frames lies well past the expected 78, so a view that comes late still
    // gives its real count in the failure, and one that never comes stops at 200.
    while (!views.gameOverView->ActiveSelf() && untilView < 200) {
        w.Frame();
        ++untilView;
    }
    // 1.3 s at 60 frames a second is 78 frames. The count is exact, so a change to the delay or to
    // the frame step shows up here.
    EXPECT_EQ(untilView, 78);
    // The level is checked both in the running level manager and in the game data, so a loss that
    // moved only one of them on is caught.
    EXPECT_EQ(gm.levelManager->level, 0) << "losing keeps the level";
    EXPECT_EQ(GameData::gd->currentLevel, 0);
}

// The run with sound on is the control: the same player over the same number of frames must ask
// for clips and music, otherwise the empty lists of the silent run would prove nothing.
TEST(GameFlow, WithSoundOffNoClipIsAskedForAndWithSoundOnThereAre) {
    for (const int sound : {0, 1}) {
        GameWorld w(PrefMap{{"SOUND", sound}});
        AutoPlayer player(w.scene, {});
        int bestScore = 0;
        for (int i = 0; i < 60 * 40; ++i) {
            InputState in;
            player.BeforeFrame(in);
            w.Frame(in);
            // The highest score is kept, not the last one, so a new game starting from 0 within
            // the 40 seconds cannot hide that points were made.
            bestScore = std::max(bestScore, GameManager::gm->Score);
        }
        ASSERT_GT(bestScore, 0) << "the player must have played for the check to mean anything";
        if (sound == 0) {
            EXPECT_TRUE(w.sounds.requests.empty()) << w.sounds.requests.size() << " clips played";
            EXPECT_TRUE(w.sounds.Music().empty()) << "nor any music";
        } else {
            EXPECT_GT(w.sounds.requests.size(), 5u);
            EXPECT_FALSE(w.sounds.Music().empty());
        }
    }
}

TEST(GameFlow, TheMusicIsCalmInTheMenusDrivingInPlayAndStepsAsideWhenAGameEnds) {
    GameWorld w({}, LOSING_LEVEL);
    w.Frame();
    EXPECT_EQ(w.sounds.CurrentMusic(), "menu");
    for (int i = 0; i < 5; ++i) w.Frame();
    w.Tap("PlayButton");
    EXPECT_EQ(w.sounds.CurrentMusic(), "play");
    GameManager& gm = *GameManager::gm;
    for (int frames = 0; !gm.isGameOver && frames < 60 * 600; ++frames) w.Frame();
    ASSERT_TRUE(gm.isGameOver);
    w.Frame();
    EXPECT_EQ(w.sounds.CurrentMusic(), "") << "the game-over sound has the stage";
    // The clock is read one frame after the game ended, so the measured pause can be slightly
    // short. The tolerance of 0.05 s below is three frames. The wait gives up after 5 s, and the
    // check for the menu music then fails.
    const double ended = w.scene.GetTime().time;
    while (w.sounds.CurrentMusic().empty() && w.scene.GetTime().time < ended + 5) w.Frame();
    EXPECT_EQ(w.sounds.CurrentMusic(), "menu");
    EXPECT_NEAR(w.scene.GetTime().time - ended, MusicPlayer::AFTER_GAME_PAUSE, 0.05);
    // Sound switched off in the settings: the music goes at once; back on, the menu's returns.
    AudioController::ac->TurnSoundOn(false);
    w.Frame();
    EXPECT_EQ(w.sounds.CurrentMusic(), "");
    AudioController::ac->TurnSoundOn(true);
    w.Frame();
    EXPECT_EQ(w.sounds.CurrentMusic(), "menu");
    // The whole history in order, with an empty string for each silence: the first is the end of
    // the game, the second the sound being switched off. An extra change between the single checks
    // above would lengthen the list and fail here.
    EXPECT_EQ(w.sounds.Music(), (std::vector<std::string>{"menu", "play", "", "menu", "", "menu"}));
}

// ---- through the game binary, as a player starts it

struct GameRun {
    // Stays -1 until the process has returned, so an unfilled result never passes for success.
    int exitCode = -1;
    std::string output;
    // Null if the summary file could not be opened, and a discarded value if it did not parse.
    // Check the exit code before reading fields from it.
    nlohmann::json summary;
};

// Runs the game binary to its end and then reads the summary it wrote. Each call needs its own
// summary path, or a run that wrote none would pick up the file of an earlier one.
GameRun RunGame(const std::string& args, const fs::path& summaryFile) {
    GameRun r;
    const auto process = testing::RunGameBinary(args + " --summary " + summaryFile.string());
    r.exitCode = process.exitCode;
    r.output = process.output;
    std::ifstream in(summaryFile);
    if (in) r.summary = nlohmann::json::parse(in, nullptr, false);
    return r;
}

// Both runs share one data directory, which is how the second finds the first one's save. It has
// no built-in player and lasts only 30 frames, so the level it reports is the one it loaded.
TEST(GameFlow, TheBuiltInPlayerClimbsLevelsAndARestartBeginsWhereTheSaveIs) {
    const fs::path dir = FreshDir("climb");
    const std::string data = " --data-dir " + (dir / "data").string();
    const GameRun first = RunGame("--headless --autoplay --seed 1 --frames 14400" + data, dir / "first.json");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto& s1 = first.summary;
    EXPECT_GE(s1.at("levels_completed").get<int>(), 3);
    EXPECT_EQ(s1.at("run").get<int>(), 1);

    const GameRun second = RunGame("--headless --frames 30" + data, dir / "second.json");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const auto& s2 = second.summary;
    EXPECT_EQ(s2.at("run").get<int>(), 2);
    // Only leaving the level-complete screen saves; a run that ends on it keeps the level before.
    const int saved = s2.at("level_index").get<int>();
    EXPECT_GE(saved, 3);
    EXPECT_LE(saved, s1.at("level_index").get<int>());
    // With a first run ending at index 5, for example, the save may hold 5, or 4 if the run
    // stopped on the level-complete screen.
    EXPECT_GE(saved, s1.at("level_index").get<int>() - 1);
}

// The replay gets a data directory of its own, so it cannot lean on the recorded run's saves. It
// is given no seed or frame count either: what makes the two runs agree has to come from the
// recording.
TEST(GameFlow, ARecordedRunReplaysToTheSameState) {
    const fs::path dir = FreshDir("replay");
    const std::string rec = (dir / "run.jsonl").string();
    const GameRun recorded = RunGame("--headless --autoplay --seed 7 --frames 5000 --record " + rec +
                                         " --data-dir " + (dir / "a").string(),
                                     dir / "recorded.json");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const GameRun replayed = RunGame("--replay " + rec + " --data-dir " + (dir / "b").string(), dir / "replayed.json");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(replayed.summary.at("frames"), recorded.summary.at("frames"));
    EXPECT_EQ(replayed.summary.at("score"), recorded.summary.at("score"));
    EXPECT_EQ(replayed.summary.at("state_hash"), recorded.summary.at("state_hash"));
    EXPECT_GT(recorded.summary.at("balls_created").get<int>(), 10) << "the recording must hold real play";

    // A different seed with the same input goes another way, so the hash does tell runs apart.
    const GameRun other = RunGame("--headless --autoplay --seed 8 --frames 5000 --data-dir " + (dir / "c").string(),
                                  dir / "other.json");
    EXPECT_NE(other.summary.at("state_hash"), recorded.summary.at("state_hash"));
}

TEST(GameFlow, ABrokenLevelFileIsReportedAtStartAndNothingIsWritten) {
    const fs::path dir = FreshDir("broken");
    std::ofstream(dir / "levels.json") << R"([{"GOAL_TYPE":"REACH_SCORE","ARCS":[{"COLOR_TYPE":"TYPE_1"}]},
                                             {"GOAL_TYPE":"REACH_SCOR"}])";
    const GameRun r = RunGame("--headless --levels " + (dir / "levels.json").string() + " --data-dir " +
                                  (dir / "data").string(),
                              dir / "s.json");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("levels.json"), std::string::npos) << r.output;
    // The text must match the program's message letter for letter, spelling included. Levels are
    // counted from 1 in it, so the second entry of the array is level 2.
    EXPECT_NE(r.output.find("level 2: FromString<T> can not find an enum valur for the string: REACH_SCOR"),
              std::string::npos)
        << r.output;
    // The test only names this directory and never creates it, so finding it would mean the game
    // had made it.
    EXPECT_FALSE(fs::exists(dir / "data")) << "nothing may be saved before the levels are known to be good";
}

}  // namespace
}  // namespace cr
