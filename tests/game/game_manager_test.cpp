/*
 * Plays whole games through the game manager and checks the rules for score, multiplier, speed,
 * hits, goals, endings and level changes. Creation loads the saved level, the first frame starts
 * the run and PlayGame starts a game; absorbed balls then raise the score until the goal is met,
 * or hits wear the ring down. An ending plays its effect and view after set delays, and the next
 * level is saved when LevelComplete is called, not at the ending. Saved indices count from 0 while
 * level numbers count from 1.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "game/level.h"
#include "game/level_manager.h"
#include "game/power_ups_manager.h"
#include "game/secure_prefs.h"
#include "game_test_scene.h"
#include "platform/log.h"

namespace cr {
namespace {

using testing::FourArcLevel;
using testing::LevelFile;
using testing::SavedValues;
using testing::TestGame;

// The width of the window in which a delayed step may land, since steps happen on frames.
constexpr double FRAME_DT = 1.0 / 60.0;

// The plain store's values after a level record for `index` was written, as an earlier run leaves them.
PrefMap SavedLevelRecord(int index) {
    // Written through SecurePrefs, because the record is not kept under its plain name. An index
    // of 1 makes the next game start on level 2.
    auto store = testing::StoreWith({});
    SecurePrefs(*store).SetString("SD", "{\"LEVEL\":" + std::to_string(index) + "}");
    return store->Values();
}

std::string SavedRecordText(PrefsStore& store) { return SecurePrefs(store).GetString("SD"); }

// Absorbs `n` balls of size 10 through the controller, as balls on their own colour do.
void Absorb(GameManager& gm, int n) {
    // With size 10 a ball brings 10 times the current multiplier, so totals depend on the order of
    // rises.
    for (int i = 0; i < n; ++i) gm.AddScore(10);
}

// The saved index 1 picks the second definition, whose minimum ball speed of 2 shows that the
// level's own settings were read. The multiplier stays 0 until a game starts.
TEST(GameManagerStart, CreationBuildsTheSavedLevelAndTheFirstFrameStartsTheRun) {
    const std::string fast = FourArcLevel("REACH_SCORE", 100, R"(,"BALL":{"MIN_BALL_SPEED":2})");
    TestGame game(LevelFile({FourArcLevel("REACH_SCORE", 50), fast}), SavedLevelRecord(1));
    ASSERT_NE(game.gm->level, nullptr);
    EXPECT_EQ(game.gm->level->levelNum, 2);
    EXPECT_EQ(game.gm->BallSpeed, 2.0f);
    EXPECT_EQ(game.gm->scoreMultiplier, 0);
    EXPECT_FALSE(game.gm->isPlaying);
    EXPECT_FALSE(game.gm->isGameOver);
    // Creation alone sends nothing; the new-user event belongs to the first frame.
    EXPECT_TRUE(game.analytics->sent.empty());

    game.Frames(30);
    EXPECT_NE(game.emitter->strategy, nullptr) << "the first frame resets the emitter to the level";
    EXPECT_FALSE(game.gm->isPlaying);
    // Once per run, however many frames follow.
    EXPECT_EQ(game.analytics->sent, (std::vector<BriskoAnalytics::Event>{{"NewUser_BDS", std::nullopt}}));
}

TEST(GameManagerStart, AnUnreadableLevelFileLeavesNoLevelAndNoGameStarts) {
    // Opened before the game is built, as the level file is read and the error logged during
    // creation.
    log::Capture capture;
    TestGame game("[{\"GOAL_TYPE\":\"REACH\"}]");
    EXPECT_EQ(game.gm->level, nullptr);
    EXPECT_EQ(game.gm->levelError, "FromString<T> can not find an enum valur for the string: REACH");
    EXPECT_TRUE(capture.Contains("FromString<T> can not find an enum valur for the string: REACH"));
    game.Frames(3);
    // With no level loaded, PlayGame has to leave the manager idle rather than use the null level.
    game.gm->PlayGame();
    game.Frames(3);
    EXPECT_FALSE(game.gm->isPlaying);
}

// Multiplier and speed after a run of absorbed balls without hits, with the default speeds
// (1.3, 3.0, 0.1): at multiplier m the next rise needs m more balls.
TEST(GameManagerScore, MultiplierAndSpeedRiseTogetherUpToTheCap) {
    struct Checkpoint {
        int balls;  // absorbed since the game started
        int multiplier;
        float speed;
    };
    // From multiplier 2 on the speed is 1.3 + 0.1 * m, capped at 3.0: 1.5 at 2, 1.6 at 3, and 1.3
    // + 1.7 = 3.0 at 17. At multiplier 1 it is still the minimum.
    const std::vector<Checkpoint> table = {
        {0, 1, 1.3f},
        {1, 2, 1.5f},  // the first rise already adds twice the factor
        {2, 2, 1.5f},
        {3, 3, 1.6f},
        {136, 17, 3.0f},  // 1 + 2 + ... + 16 balls: the cap is reached exactly
        {153, 18, 3.0f},  // and held
    };
    TestGame game(LevelFile({FourArcLevel("REACH_SCORE", -1)}));
    game.Frame();
    game.gm->PlayGame();
    int absorbed = 0;
    for (const Checkpoint& c : table) {
        // The table counts balls from the start of the game, so only the difference to the
        // previous row is added.
        Absorb(*game.gm, c.balls - absorbed);
        absorbed = c.balls;
        EXPECT_EQ(game.gm->scoreMultiplier, c.multiplier) << "after " << c.balls << " balls";
        // Float arithmetic: 1.3f + 3 * 0.1f lands one step below 1.6f, so compare to within a few steps.
        EXPECT_FLOAT_EQ(game.gm->BallSpeed, c.speed) << "after " << c.balls << " balls";
    }
    EXPECT_EQ(game.gm->BallSpeed, 3.0f) << "held at the level's maximum itself";
    EXPECT_FALSE(game.gm->isGameOver) << "a negative goal never completes";
}

// Multiplier 16 gives 1.3 + 1.6 = 2.9, one rise short of the cap. The wide limits avoid depending
// on float rounding.
TEST(GameManagerScore, TheSpeedIsStillBelowTheCapAtMultiplierSixteen) {
    TestGame game(LevelFile({FourArcLevel("REACH_SCORE", -1)}));
    game.Frame();
    game.gm->PlayGame();
    Absorb(*game.gm, 120);  // 1 + ... + 15
    ASSERT_EQ(game.gm->scoreMultiplier, 16);
    EXPECT_LT(game.gm->BallSpeed, 3.0f);
    EXPECT_GT(game.gm->BallSpeed, 2.8f);
}

// A ball is paid at the multiplier it meets, before any rise it causes. The size 20 ball adds 20 *
// 3 = 60 to the 50 points, and counts as one step of progress whatever its size.
TEST(GameManagerScore, PointsAreSizeTimesTheMultiplierOnEntry) {
    TestGame game(LevelFile({FourArcLevel("REACH_SCORE", -1)}));
    game.Frame();
    game.gm->PlayGame();
    Absorb(*game.gm, 3);  // 10 at x1, then 2 x 10 at x2: multiplier 3
    ASSERT_EQ(game.gm->Score, 50);
    ASSERT_EQ(game.gm->scoreMultiplier, 3);
    game.gm->AddScore(20);
    EXPECT_EQ(game.gm->Score, 110);
    EXPECT_EQ(game.gm->scoreMultiplierProgress, 1);
}

TEST(GameManagerHits, AHitLowersTheMultiplierByOneButNeverTheSpeedOrTheScore) {
    TestGame game(LevelFile({FourArcLevel("REACH_SCORE", -1)}));
    game.Frame();
    game.gm->PlayGame();
    // 1 + 2 + 3 + 4 balls bring the multiplier to 5 with no progress left over, and the speed to
    // about 1.8.
    Absorb(*game.gm, 10);  // multiplier 5
    ASSERT_EQ(game.gm->scoreMultiplier, 5);
    const float highest = game.gm->BallSpeed;
    const int score = game.gm->Score;
    game.gm->AddScore(10);  // progress 1 of 5
    const int scoreBeforeHits = game.gm->Score;
    ASSERT_GT(scoreBeforeHits, score);

    // Three hits take the multiplier from 5 to 2; the progress made before them is lost as well.
    for (int i = 0; i < 3; ++i) game.gm->TakeHit(ColorType::TYPE_1, 10);
    EXPECT_EQ(game.gm->scoreMultiplier, 2);
    EXPECT_EQ(game.gm->scoreMultiplierProgress, 0);
    EXPECT_EQ(game.gm->BallSpeed, highest);
    EXPECT_EQ(game.gm->Score, scoreBeforeHits);

    // Rising again to 3 would give 1.6; the speed stays at the highest it reached.
    Absorb(*game.gm, 2);
    EXPECT_EQ(game.gm->scoreMultiplier, 3);
    EXPECT_EQ(game.gm->BallSpeed, highest);

    // A new game brings it back to the level's minimum.
    game.gm->PlayAgain();
    EXPECT_EQ(game.gm->BallSpeed, 1.3f);
}

// One is the lowest multiplier during a game, so a hit there has only the progress to take away.
TEST(GameManagerHits, AtMultiplierOneAHitKeepsOneAndClearsTheProgress) {
    TestGame game(LevelFile({FourArcLevel("REACH_SCORE", -1)}));
    game.Frame();
    game.gm->PlayGame();
    game.gm->TakeHit(ColorType::TYPE_2, 10);
    EXPECT_EQ(game.gm->scoreMultiplier, 1);
    // The first ball completes the single step needed at 1; the second is one of the two needed at
    // 2.
    Absorb(*game.gm, 2);  // multiplier 2, progress 1
    game.gm->TakeHit(ColorType::TYPE_2, 10);
    EXPECT_EQ(game.gm->scoreMultiplier, 1);
    EXPECT_EQ(game.gm->scoreMultiplierProgress, 0);
}

// UNKNOWN matches no arc of the ring, so there is nothing to damage. The multiplier drops from 2
// to 1 all the same, and the missing arc is logged.
TEST(GameManagerHits, AHitOffTheArcsCostsTheMultiplierButNoHealth) {
    TestGame game(LevelFile({FourArcLevel("REACH_SCORE", -1)}));
    game.Frame();
    game.gm->PlayGame();
    Absorb(*game.gm, 1);
    log::Capture capture;
    game.gm->TakeHit(ColorType::UNKNOWN, 30);
    EXPECT_EQ(game.gm->scoreMultiplier, 1);
    EXPECT_EQ(game.gyro->GetHealth(), 100);
    EXPECT_TRUE(game.gm->isPlaying);
    EXPECT_TRUE(capture.Contains("no arc for type: UNKNOWN"));
}

// The ball brings 10 * 1 points and meets the goal of 10. Its multiplier rise is handled before
// the goal check, so the rise's sound comes ahead of the completion sound.
TEST(GameManagerGoal, TheBallThatCompletesALevelStillRaisesTheMultiplierFirst) {
    TestGame game(LevelFile({FourArcLevel("REACH_SCORE", 10)}));
    game.Frame();
    game.gm->PlayGame();
    game.gm->AddScore(10);
    EXPECT_EQ(game.gm->scoreMultiplier, 2);
    EXPECT_TRUE(game.gm->isGameOver);
    EXPECT_EQ(game.ClipsPlayed(), (std::vector<std::string>{"multiplierUp", "levelComplete"}));
}

// The definition has no GOAL_SCORE, and the first points are enough to complete it. The goal type
// in lower case is accepted too.
TEST(GameManagerGoal, ALevelWithoutGoalScoreIsCompletedByTheFirstBall) {
    const std::string level =
        R"({"GOAL_TYPE":"reach_score","COLOR_SET":[0],"ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1]}]})";
    TestGame game(LevelFile({level}));
    game.Frame();
    game.gm->PlayGame();
    game.gm->AddScore(10);
    EXPECT_TRUE(game.gm->isGameOver);
}

// Health is the whole-number average over the arcs, so a ring that is nearly full must not round
// up to complete.
TEST(GameManagerGoal, AHealLevelCompletesOnlyWhenTheRingIsWhole) {
    const std::string level = R"({"GOAL_TYPE":"FILL_HEALTH","COLOR_SET":[0,1],"ARCS":[)"
                              R"({"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},)"
                              R"({"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6,7,8,9,10,11]}]})";
    TestGame game(LevelFile({level}));
    game.Frame();
    game.gm->PlayGame();
    ASSERT_EQ(game.gyro->GetHealth(), 10);  // heal levels start low

    // Heals come before the ball is scored, so the goal check in AddScore sees the new health.
    game.gm->Heal(ColorType::TYPE_1, 90);
    game.gm->AddScore(10);
    game.gm->Heal(ColorType::TYPE_2, 89);  // (100 + 99) / 2 = 99
    game.gm->AddScore(10);
    EXPECT_EQ(game.gyro->GetHealth(), 99);
    EXPECT_FALSE(game.gm->isGameOver);

    // One point was missing on this arc; with it filled the average reaches 100 and the next
    // scored ball completes the level.
    game.gm->Heal(ColorType::TYPE_2, 10);
    game.gm->AddScore(10);
    EXPECT_TRUE(game.gm->isGameOver);
    EXPECT_EQ(game.analytics->sent.back(), (BriskoAnalytics::Event{"level:1", "completed"}));
}

// Both endings: what happens at once, and what follows at which moment after the deciding ball.
TEST(GameManagerEndings, EachEndingPlaysItsEffectAndThenItsView) {
    // One way to end a game, with the calls expected in the journal and the delays in seconds,
    // both measured from the deciding ball.
    struct Ending {
        const char* name;
        std::function<void(TestGame&)> decide;
        std::vector<std::string> steps;  // in order
        double effectDelay;
        double viewDelay;
        const char* status;
        const char* clip;
    };
    const std::vector<Ending> table = {
        {"level complete", [](TestGame& g) { g.gm->AddScore(30); },
         {"RunEffect", "ShowLevelCompleteView"}, 0.2, 1.0, "completed", "levelComplete"},
        {"game over", [](TestGame& g) { g.KillRing(); },
         {"RunAfterWave", "RunInitialBlast", "ShowGameOverView"}, 0.3, 1.3, "failed", "gameOver"},
    };
    for (const Ending& e : table) {
        SCOPED_TRACE(e.name);
        TestGame game(LevelFile({FourArcLevel("REACH_SCORE", 30)}));
        // Frames before and after PlayGame make sure the delays count from the ending, not from
        // the start of the run or of the game.
        game.Frames(5);
        game.gm->PlayGame();
        game.Frames(5);
        const double t0 = game.Now();
        e.decide(game);

        EXPECT_FALSE(game.gm->isPlaying);
        EXPECT_TRUE(game.gm->isGameOver);
        EXPECT_EQ(game.analytics->sent.back(), (BriskoAnalytics::Event{"level:1", e.status}));
        EXPECT_EQ(game.ClipsPlayed().back(), e.clip);
        // Status event and sound come with the deciding ball, but effect and view are still
        // waiting.
        EXPECT_TRUE(game.journal.entries.empty());

        while (game.Now() < t0 + 2.0) game.Frame();
        EXPECT_EQ(game.journal.Names(), e.steps);
        const double effectAt = game.journal.TimeOf(e.steps.front()) - t0;
        const double viewAt = game.journal.TimeOf(e.steps.back()) - t0;
        // A step may not come early, apart from rounding, and must come on the first frame at or
        // after its delay.
        EXPECT_GE(effectAt, e.effectDelay - 1e-6);
        EXPECT_LT(effectAt, e.effectDelay + FRAME_DT);
        EXPECT_GE(viewAt, e.viewDelay - 1e-6);
        EXPECT_LT(viewAt, e.viewDelay + FRAME_DT);
        ASSERT_EQ(game.journal.effectPlaces.size(), 1u);
        EXPECT_EQ(game.journal.effectPlaces[0].first, Vec3{});
        EXPECT_EQ(game.journal.effectPlaces[0].second, 0.0f);
        // Ending a game moves no level on and saves nothing.
        EXPECT_EQ(game.gm->level->levelNum, 1);
        // The level index moves on when the level-complete screen is left, so neither ending may
        // touch it.
        EXPECT_EQ(game.data->currentLevel, 0);
        // The plain store keeps the record under the hash of its name, so that is the key to look
        // for.
        EXPECT_FALSE(game.prefs->HasKey(SecurePrefs::GenerateMD5("SD")));
    }
}

// The effect and the view are separate steps, so a missing effect must not hold back the view. 90
// frames are 1.5 s, past the view's delay of 1.3 s.
TEST(GameManagerEndings, WithoutEffectTemplatesTheViewStillFollows) {
    TestGame game(LevelFile({FourArcLevel("REACH_SCORE", 30)}), {}, {.effectTemplates = false});
    game.Frame();
    game.gm->PlayGame();
    game.KillRing();
    game.Frames(90);
    EXPECT_EQ(game.journal.Names(), (std::vector<std::string>{"ShowGameOverView"}));
}

// Fills the game's counters, ends it and starts again, then separates what belongs to a game and
// is cleared from what belongs to the run or the emitter and is kept.
TEST(GameManagerGames, PlayAgainStartsAFreshGameOnTheSameLevelWithoutResettingTheEmitter) {
    TestGame game(LevelFile({FourArcLevel("REACH_SCORE", -1)}));
    game.Frame();
    game.gm->PlayGame();
    EXPECT_EQ(game.hint->shown, 1);
    Absorb(*game.gm, 6);
    game.gm->NewBall();
    game.gm->NewBall();
    EXPECT_EQ(game.gm->newBallsCount, 2);
    game.KillRing();
    ASSERT_TRUE(game.gm->isGameOver);
    PowerUpsManager& pu = *game.emitter->powerUpsManager;
    // A marker value: a reset of the emitter would set it back to 0, as leaving a completed level
    // does.
    pu.lastPowerUpBallBefore = 7;
    const int next = pu.nextPowerBallIn;

    game.gm->PlayAgain();
    EXPECT_TRUE(game.gm->isPlaying);
    EXPECT_FALSE(game.gm->isGameOver);
    EXPECT_EQ(game.gm->Score, 0);
    EXPECT_EQ(game.gm->scoreMultiplier, 1);
    EXPECT_EQ(game.gm->scoreMultiplierProgress, 0);
    EXPECT_EQ(game.gm->newBallsCount, 0);
    EXPECT_EQ(game.gm->BallSpeed, 1.3f);
    EXPECT_EQ(game.gyro->GetHealth(), 100);
    EXPECT_EQ(game.gm->level->levelNum, 1);
    EXPECT_EQ(pu.lastPowerUpBallBefore, 7);
    EXPECT_EQ(pu.nextPowerBallIn, next);
    EXPECT_EQ(game.hint->shown, 1) << "the hand hint belongs to the first game of a run only";
}

// A paused game is neither playing nor over, and its score is kept.
TEST(GameManagerGames, PauseStopsPlayWithoutEndingTheGame) {
    TestGame game(LevelFile({FourArcLevel("REACH_SCORE", -1)}));
    game.Frame();
    game.gm->PlayGame();
    Absorb(*game.gm, 1);
    game.gm->PauseGame();
    EXPECT_FALSE(game.gm->isPlaying);
    EXPECT_FALSE(game.gm->isGameOver);
    EXPECT_EQ(game.gm->Score, 10);
}

// The definitions differ in goal and in number of arcs, so a test can tell from the ring alone
// whether a new level was really applied.
std::vector<std::string> ThreeLevels() {
    const std::string twoArcs = R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":20,"COLOR_SET":[0,1],"ARCS":[)"
                                R"({"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},)"
                                R"({"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6,7,8,9,10,11]}],)"
                                R"("EMITTERS":[{"TYPE":"RANDOM_BALL","F":2}]})";
    return {FourArcLevel("REACH_SCORE", 10), twoArcs, FourArcLevel("REACH_SCORE", 30)};
}

TEST(GameManagerLevels, LeavingTheLevelCompleteScreenAdvancesAndSaves) {
    PrefMap saved;
    {
        // The block destroys the first game before the second is built, so the saved values are
        // the one link between the two runs.
        TestGame game(LevelFile(ThreeLevels()));
        game.Frame();
        game.gm->PlayGame();
        game.gm->AddScore(10);
        ASSERT_TRUE(game.gm->isGameOver);
        // Past the one second after which the level-complete view appears, so the call below comes
        // from a state a player can reach.
        game.Frames(70);
        game.emitter->powerUpsManager->lastPowerUpBallBefore = 7;

        game.gm->LevelComplete();
        EXPECT_EQ(game.gm->level->levelNum, 2);
        EXPECT_EQ(game.gyro->arcs.size(), 2u) << "the ring takes the new level's arcs";
        EXPECT_EQ(game.emitter->powerUpsManager->lastPowerUpBallBefore, 0) << "the emitter is reset";
        EXPECT_EQ(game.data->currentLevel, 1);
        // The index 1 stands for level 2, the one to play next.
        EXPECT_EQ(SavedRecordText(*game.prefs), "{\"LEVEL\":1}");
        saved = SavedValues(*game.prefs);
    }
    TestGame next(LevelFile(ThreeLevels()), saved);
    EXPECT_EQ(next.gm->level->levelNum, 2);
}

// Completing a level writes nothing until LevelComplete is called, so a run that stops on that
// screen plays the same level again.
TEST(GameManagerLevels, ARunEndingOnTheLevelCompleteScreenKeepsTheOldSave) {
    PrefMap saved;
    {
        TestGame game(LevelFile(ThreeLevels()));
        game.Frame();
        game.gm->PlayGame();
        game.gm->AddScore(10);
        game.Frames(70);
        saved = SavedValues(*game.prefs);
    }
    TestGame next(LevelFile(ThreeLevels()), saved);
    EXPECT_EQ(next.gm->level->levelNum, 1);
}

// Jumps change the level being played but neither the current index nor the stored record, so the
// next run returns to the saved level 2.
TEST(GameManagerLevels, DebugJumpsStartAGameAtOnceAndAreNeverSaved) {
    PrefMap saved;
    {
        TestGame game(LevelFile(ThreeLevels()), SavedLevelRecord(1));
        game.Frame();
        log::Capture capture;
        game.PressKeys({Key::Plus});
        EXPECT_EQ(game.gm->level->levelNum, 3);
        // The log gives the index, which is one less than the level number.
        EXPECT_TRUE(capture.Contains("RESET TO LVL: 2"));
        EXPECT_TRUE(game.gm->isPlaying) << "a jump starts a game whatever view is shown";
        EXPECT_EQ(game.gyro->arcs.size(), 4u);

        game.PressKeys({Key::KeypadMinus});
        EXPECT_EQ(game.gm->level->levelNum, 2);
        game.PressKeys({Key::KeypadPlus});
        EXPECT_EQ(game.gm->level->levelNum, 3);
        // Past the end of the file the last definition comes again with the next number.
        game.PressKeys({Key::Plus});
        EXPECT_EQ(game.gm->level->levelNum, 4);
        EXPECT_EQ(game.gm->level->goalScore, 30);
        EXPECT_EQ(game.data->currentLevel, 1);
        saved = SavedValues(*game.prefs);
    }
    TestGame next(LevelFile(ThreeLevels()), saved);
    EXPECT_EQ(next.gm->level->levelNum, 2);
}

// The index cannot go below 0, so the key starts the first level again instead of being ignored.
TEST(GameManagerLevels, MinusOnTheFirstLevelRestartsTheFirstLevel) {
    TestGame game(LevelFile(ThreeLevels()));
    game.Frame();
    log::Capture capture;
    game.PressKeys({Key::Minus});
    EXPECT_EQ(game.gm->level->levelNum, 1);
    EXPECT_TRUE(capture.Contains("RESET TO LVL: 0"));
    EXPECT_TRUE(game.gm->isPlaying);
}

// R is handled ahead of the other two keys and ends the handling for that frame. Starting from
// level 3, a Plus or Minus applied as well would show as a second log line.
TEST(GameManagerLevels, RAndPlusInOneFrameOnlyReset) {
    TestGame game(LevelFile(ThreeLevels()), SavedLevelRecord(2));
    game.Frame();
    log::Capture capture;
    game.PressKeys({Key::R, Key::Plus, Key::Minus});
    EXPECT_EQ(game.gm->level->levelNum, 1);
    EXPECT_EQ(capture.Count("RESET TO LVL: "), 1);
    EXPECT_TRUE(capture.Contains("RESET TO LVL: 0"));
}

// Without the debug keys Plus and R neither change the level nor start a game.
TEST(GameManagerLevels, DebugKeysCanBeSwitchedOff) {
    TestGame game(LevelFile(ThreeLevels()), {}, {.debugKeys = false});
    game.Frame();
    log::Capture capture;
    game.PressKeys({Key::Plus});
    game.PressKeys({Key::R});
    EXPECT_EQ(game.gm->level->levelNum, 1);
    EXPECT_FALSE(game.gm->isPlaying);
    EXPECT_EQ(capture.Count("RESET TO LVL: "), 0);
}

// Index 12 lies beyond the ten definitions, so the tenth is used with its goal of 1000 while the
// number shown is 13. Events and saves go by the rising number, not by the definition.
TEST(GameManagerLevels, PastTheEndOfTheFileTheLastDefinitionIsPlayedUnderRisingNumbers) {
    std::vector<std::string> levels;
    for (int i = 1; i <= 10; ++i) levels.push_back(FourArcLevel("REACH_SCORE", 100 * i));
    TestGame game(LevelFile(levels), SavedLevelRecord(12));
    EXPECT_EQ(game.gm->level->levelNum, 13);
    EXPECT_EQ(game.gm->level->goalScore, 1000);
    game.Frame();
    game.gm->PlayGame();
    // At multiplier 1 a ball of size 1000 meets the goal in one step.
    game.gm->AddScore(1000);
    ASSERT_TRUE(game.gm->isGameOver);
    EXPECT_EQ(game.analytics->sent.back(), (BriskoAnalytics::Event{"level:13", "completed"}));
    game.gm->LevelComplete();
    EXPECT_EQ(game.gm->level->levelNum, 14);
    EXPECT_EQ(game.gm->level->goalScore, 1000);
    EXPECT_EQ(game.data->currentLevel, 13);
    EXPECT_EQ(SavedRecordText(*game.prefs), "{\"LEVEL\":13}");
}

// The loaded index is cut to MAX_LEVEL_INDEX. Taken as it is, INT_MAX plus one would overflow when
// the level number is formed.
TEST(GameManagerLevels, AHugeSavedIndexNeverOverflowsTheLevelNumber) {
    TestGame game(LevelFile(ThreeLevels()), SavedLevelRecord(INT_MAX));
    EXPECT_EQ(game.gm->level->levelNum, LevelManager::MAX_LEVEL_INDEX + 1);
    game.Frame();
    // A jump upwards from the highest index has to stay there.
    game.PressKeys({Key::Plus});
    EXPECT_EQ(game.gm->level->levelNum, LevelManager::MAX_LEVEL_INDEX + 1);
    game.gm->PlayGame();
    // The last definition's goal is 30, so one ball completes the level and the normal way of
    // advancing is tried at the limit too.
    game.gm->AddScore(30);
    game.gm->LevelComplete();
    EXPECT_GT(game.gm->level->levelNum, 0);
    EXPECT_LE(game.gm->level->levelNum, LevelManager::MAX_LEVEL_INDEX + 1);
}

}  // namespace
}  // namespace cr
