// The emitter and the shared rhythm of the patterns: the weighted table, resets, the first wave, the
// wave spacing, pauses, switching, a level change, the level data it must survive, and the factory.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "balls/emitter_strategy_all_colors_same_direction.h"
#include "balls/emitter_strategy_four_different_parallel.h"
#include "balls/emitter_strategy_random_ball.h"
#include "balls/emitter_strategy_random_group.h"
#include "balls/emitter_strategy_round_trip.h"
#include "balls/emitter_strategy_same_from_different_directions.h"
#include "balls/emitter_strategy_three_different_parallel.h"
#include "balls/emitter_strategy_two_different_parallel.h"
#include "balls/emitter_strategy_two_same_parallel.h"
#include "balls_world.h"

namespace cr::balls_test {
namespace {

// Frames of a quarter second: 2.0 s and 1.0 s are whole numbers of them, exactly.
constexpr float QUARTER = 0.25f;

// The pointer is borrowed: the level owns its patterns, so it must be fetched again after a level
// change. The index counts the entries of the level file, including those of weight 0, and at()
// throws when there is no such entry.
EmitterStrategy* Pattern(BallsWorld& w, std::size_t i) { return w.level().emitters.at(i).get(); }

// Ends the active pattern's activation without a wave, so the emitter switches in this frame.
void ForceSwitch(BallsWorld& w) {
    // The huge countdown keeps this step from releasing a wave, so the flag on the next line is
    // all that makes the emitter switch.
    w.emitter->strategy->timeToNext = 1e9f;
    w.emitter->strategy->IsFinished = true;
    w.Step();
}

// ---- the weighted table

TEST(EmitterTable, EachPatternIsRepeatedByItsWeightInFileOrder) {
    BallsWorld w(LevelFile({{.emitters = {{"RANDOM_BALL", 3}, {"ROUND_TRIP", 1}}}}));
    EmitterStrategy* single = Pattern(w, 0);
    EmitterStrategy* sweep = Pattern(w, 1);
    // The table repeats the same pointer rather than copying the pattern, so weights 3 and 1 give
    // four entries but only two objects.
    EXPECT_EQ(w.emitter->strategies, (std::vector<EmitterStrategy*>{single, single, single, sweep}));
    EXPECT_EQ(w.emitter->strategy, single);

    // In the long run three activations in four are single balls.
    w.Play();
    std::map<EmitterStrategy*, int> counts;
    constexpr int N = 4000;
    for (int i = 0; i < N; ++i) {
        ForceSwitch(w);
        ++counts[w.emitter->strategy];
    }
    // Checked before the lookups below, because operator[] on the map would add a missing key and
    // hide a pattern that was never drawn.
    EXPECT_EQ(counts.size(), 2u);
    // 3000 expected, give or take 100. For independent draws the standard deviation is about 27,
    // so the margin absorbs chance but not a wrong weight.
    EXPECT_NEAR(counts[single], N * 3 / 4, N / 40);
    EXPECT_NEAR(counts[sweep], N / 4, N / 40);
    EXPECT_TRUE(w.Balls().empty());
}

TEST(EmitterTable, AFirstPatternOfWeightZeroIsSkippedAndNeverDrawn) {
    BallsWorld w(LevelFile({{.emitters = {{"ROUND_TRIP", 0}, {"TWO_SAME_PARALLEL", 2}, {"RANDOM_BALL", 1}}}}));
    // Level index 1 is table index 0 here: the entry of weight 0 keeps its place in the level but
    // gets no place in the table.
    EmitterStrategy* pair = Pattern(w, 1);
    EmitterStrategy* single = Pattern(w, 2);
    EXPECT_EQ(w.emitter->strategies, (std::vector<EmitterStrategy*>{pair, pair, single}));
    EXPECT_EQ(w.emitter->strategy, pair);
    w.Play();
    w.Step(8, QUARTER);
    EXPECT_EQ(w.Balls().size(), 2u);  // the first wave is the pair's
    for (int i = 0; i < 500; ++i) {
        ForceSwitch(w);
        // An ASSERT, so that a wrong draw ends the test at once instead of being reported up to
        // 500 times.
        ASSERT_NE(w.emitter->strategy, Pattern(w, 0));
    }
}

TEST(EmitterTable, NegativeWeightReadsAsZeroWithOneLogLine) {
    // The capture has to exist before the world, since the complaint is logged while the level is
    // being set up.
    log::Capture capture;
    BallsWorld w(LevelFile({{.emitters = {{"RANDOM_BALL", -3}, {"ROUND_TRIP", 2}}}}));
    EmitterStrategy* sweep = Pattern(w, 1);
    EXPECT_EQ(w.emitter->strategies, (std::vector<EmitterStrategy*>{sweep, sweep}));
    EXPECT_EQ(w.emitter->strategy, sweep);
    EXPECT_EQ(capture.Count("negative weight -3 of RANDOM_BALL"), 1);
    w.Play();
    for (int i = 0; i < 200; ++i) {
        ForceSwitch(w);
        ASSERT_EQ(w.emitter->strategy, sweep);
    }
}

TEST(EmitterTable, ALevelWithNothingToDrawPlaysWithoutWaves) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> emitters;
    };
    const Case cases[] = {{"no emitters", {}}, {"all weights 0", {{"RANDOM_BALL", 0}, {"ROUND_TRIP", 0}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::Capture capture;
        BallsWorld w(LevelFile({{.emitters = c.emitters}}));
        EXPECT_TRUE(w.emitter->strategies.empty());
        EXPECT_EQ(w.emitter->strategy, nullptr);
        w.Play();
        // Ten seconds of play, five times the wait for a first wave, during which every frame has
        // to cope with a null strategy.
        w.Step(40, QUARTER);
        EXPECT_TRUE(w.Balls().empty());
        EXPECT_EQ(w.gm->newBallsCount, 0);
        // Counted after the 40 frames, so a message repeated in each frame would fail here too.
        EXPECT_EQ(capture.Count("no emitter with a weight above 0"), 1);
    }
}

// ---- timing

TEST(EmitterTiming, FirstWaveLeavesAfterExactlyTwoSecondsOfPlay) {
    BallsWorld w(LevelFile({{}}));
    w.Step(20, QUARTER);  // idle time does not count
    w.Play();
    // Seven frames make 1.75 s, the last moment without a ball; the eighth reaches 2.0 s.
    w.Step(7, QUARTER);
    EXPECT_TRUE(w.Balls().empty());
    w.Step(1, QUARTER);
    EXPECT_EQ(w.Balls().size(), 1u);
    EXPECT_EQ(w.gm->newBallsCount, 1);
}

TEST(EmitterTiming, SpacingShrinksWithTheMultiplierDownToTheMinimum) {
    BallsWorld w(LevelFile({{}}));
    EmitterStrategy& s = *Pattern(w, 0);
    // Each step of the multiplier takes 0.03 off a spacing of 3, with a floor of 2.5: 16 gives 3 -
    // 0.48 = 2.52, while 17 would give 2.49 and is held at 2.5.
    const std::pair<int, float> cases[] = {{0, 3.0f},   {1, 2.97f}, {5, 2.85f}, {10, 2.70f},
                                           {16, 2.52f}, {17, 2.5f}, {60, 2.5f}};
    for (const auto& [multiplier, spacing] : cases) {
        SCOPED_TRACE(multiplier);
        w.gm->scoreMultiplier = multiplier;
        // Init reads the multiplier when it is called, so the multiplier has to be set first. Its
        // argument becomes the countdown to the wave as it stands.
        s.Init(1.5f);
        EXPECT_NEAR(s.distanceBetweenWaves, spacing, 1e-6f);
        EXPECT_FLOAT_EQ(s.timeToNext, 1.5f);
        EXPECT_EQ(s.runCount, 1);
        EXPECT_FALSE(s.IsFinished);
    }
    // One ball at 6, spacing 2.97, speed 3: 0.99 s.
    w.gm->scoreMultiplier = 1;
    s.Init(0);
    w.gm->BallSpeed = 3.0f;
    EXPECT_NEAR(s.GetTimeToNextEmitter(6.0f), 0.99f, 1e-6f);
    // A ball starting farther out than 6 lengthens the wait by the extra distance: 8.55 is 2.55
    // beyond 6, so 5.52 at speed 3 takes 1.84 s.
    EXPECT_NEAR(s.GetTimeToNextEmitter(8.55f), (2.55f + 2.97f) / 3.0f, 1e-6f);
}

TEST(EmitterTiming, WaveWaitsItsSpacingThenTheNextPatternLeavesOnTheFollowingFrame) {
    BallsWorld w(LevelFile({{}}));
    w.Play();
    // A speed equal to the spacing makes the wait after a single ball exactly one second. (The reset
    // came before any game, at multiplier 0: spacing 3.)
    w.gm->BallSpeed = w.emitter->strategy->distanceBetweenWaves;
    // The frame list below holds only for a wait of 3 / 3 = 1 s, so the test stops here if the
    // spacing is another one.
    ASSERT_FLOAT_EQ(w.gm->BallSpeed, 3.0f);
    std::vector<int> ballsPerFrame;
    for (int i = 0; i < 14; ++i) {
        w.Step(1, QUARTER);
        // These are running totals, not balls per frame. Index 7 is the eighth frame, at 2.0 s,
        // and index 12 the thirteenth, at 3.25 s.
        ballsPerFrame.push_back(w.gm->newBallsCount);
    }
    // 2.0 s: first wave; 3.0 s: finished and switched; 3.25 s: the next wave.
    EXPECT_EQ(ballsPerFrame, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2}));
}

TEST(EmitterTiming, SpacingIsFixedAtActivation) {
    BallsWorld w(LevelFile({{}}));
    w.Play();
    EmitterStrategy& s = *w.emitter->strategy;
    s.Init(0.5f);  // activated at multiplier 1
    // Reading the multiplier again at the wave would give a spacing of 2.70 and a wait of 0.90 s
    // instead of 0.99 s.
    w.gm->scoreMultiplier = 10;  // a rise during the wait
    w.gm->BallSpeed = 3.0f;
    // The second frame uses up the 0.5 s, releases the ball and sets the wait for what follows, so
    // timeToNext can be checked straight away.
    w.Step(2, QUARTER);
    ASSERT_EQ(w.gm->newBallsCount, 1);
    EXPECT_NEAR(s.distanceBetweenWaves, 2.97f, 1e-6f);
    EXPECT_NEAR(s.timeToNext, 2.97f / 3.0f, 1e-6f);
}

TEST(EmitterTiming, PauseFreezesTheCountdownAndPlayResumesIt) {
    BallsWorld w(LevelFile({{}}));
    w.Play();
    w.Step(4, QUARTER);
    EXPECT_FLOAT_EQ(w.emitter->strategy->timeToNext, 1.0f);
    w.gm->PauseGame();
    w.Step(40, QUARTER);
    EXPECT_FLOAT_EQ(w.emitter->strategy->timeToNext, 1.0f);
    EXPECT_TRUE(w.Balls().empty());
    // Only the flag is set, so nothing but the countdown decides the rest: of the 1.0 s left,
    // three frames use 0.75 s and the fourth releases the ball.
    w.gm->isPlaying = true;
    w.Step(3, QUARTER);
    EXPECT_TRUE(w.Balls().empty());
    w.Step(1, QUARTER);
    EXPECT_EQ(w.Balls().size(), 1u);
}

TEST(EmitterTiming, PlayingAgainKeepsThePatternAndItsCountdown) {
    BallsWorld w(LevelFile({{}}));
    w.Play();
    w.Step(5, QUARTER);
    EmitterStrategy* active = w.emitter->strategy;
    // Noted before the new game, because the count is drawn at random and can only be compared
    // with itself.
    const int nextPowerBall = w.emitter->powerUpsManager->nextPowerBallIn;
    w.gm->PlayAgain();
    w.StopRing();
    EXPECT_EQ(w.emitter->strategy, active);
    // Five frames took 1.25 s of the 2.0 s. Two more leave 0.25 s, and the third releases the
    // ball.
    EXPECT_FLOAT_EQ(active->timeToNext, 0.75f);
    EXPECT_EQ(w.emitter->powerUpsManager->nextPowerBallIn, nextPowerBall);
    w.Step(2, QUARTER);
    EXPECT_TRUE(w.Balls().empty());
    w.Step(1, QUARTER);
    EXPECT_EQ(w.Balls().size(), 1u);
}

// ---- resets and level changes

TEST(EmitterReset, RestartsThePowerUpCountForTheLevel) {
    BallsWorld w(LevelFile({{}, {.goal = "FILL_HEALTH"}}));
    PowerUpsManager& pu = *w.emitter->powerUpsManager;
    EXPECT_EQ(pu.lastPowerUpBallBefore, 0);
    // On an ordinary level the count is random, from 20 up to but not including 40; on the heal
    // level below it is exactly 1.
    EXPECT_GE(pu.nextPowerBallIn, 20);
    EXPECT_LT(pu.nextPowerBallIn, 40);
    // The value is already 0, so it is changed first; otherwise the check after the reset would
    // pass even if nothing were reset.
    pu.lastPowerUpBallBefore = 7;
    // Level indices start at 0, so this is the second recipe, the one with FILL_HEALTH.
    w.gm->ResetToLevel(1);
    EXPECT_EQ(pu.lastPowerUpBallBefore, 0);
    EXPECT_EQ(pu.nextPowerBallIn, 1);
    EXPECT_EQ(w.emitter->strategy, Pattern(w, 0));
    EXPECT_FLOAT_EQ(w.emitter->strategy->timeToNext, 2.0f);
}

TEST(EmitterReset, ThePatternDrawnInAdvanceFollowsAcrossALevelChange) {
    BallsWorld w(LevelFile({{.emitters = {{"TWO_SAME_PARALLEL", 1}}}, {.emitters = {{"RANDOM_BALL", 1}}}}));
    w.Play();
    ForceSwitch(w);  // the follower is drawn now, from the first level
    ASSERT_NE(w.emitter->nextStrategy, nullptr);
    ASSERT_EQ(w.emitter->nextStrategy->Type(), EmitterType::TWO_SAME_PARALLEL);

    w.gm->ResetToLevel(1);  // the first level and its patterns are gone
    w.StopRing();
    EXPECT_EQ(w.emitter->strategy, Pattern(w, 0));
    ASSERT_NE(w.emitter->nextStrategy, nullptr);
    // Type and weight are compared instead of the pointer, because the pattern drawn earlier
    // belonged to the level that is gone.
    EXPECT_EQ(w.emitter->nextStrategy->Type(), EmitterType::TWO_SAME_PARALLEL);
    EXPECT_EQ(w.emitter->nextStrategy->Frequency, 1);

    // The waves are counted from here, so the checks do not depend on whether the level change
    // sets the counter back.
    const int before = w.gm->newBallsCount;
    w.Step(8, QUARTER);
    EXPECT_EQ(w.gm->newBallsCount - before, 1);  // the new level's first pattern
    // Stops at the first frame that adds balls, or after 3 s, so the exact length of the wait does
    // not matter. The total then shows the size of the wave: 1 + 2 = 3.
    for (int i = 0; i < 12 && w.gm->newBallsCount - before == 1; ++i) w.Step(1, QUARTER);
    EXPECT_EQ(w.gm->newBallsCount - before, 3);  // then the pair drawn before the change
    // The follower of the pair was drawn when the pair became active, by then from the new table,
    // whose single entry is this pattern.
    EXPECT_EQ(w.emitter->nextStrategy, Pattern(w, 0));
    for (int i = 0; i < 12 && w.gm->newBallsCount - before == 3; ++i) w.Step(1, QUARTER);
    EXPECT_EQ(w.gm->newBallsCount - before, 4);  // and from then on the new level's table
}

TEST(EmitterReset, DoesNothingWhileTheGameIsNotPlaying) {
    BallsWorld w(LevelFile({{}}));
    const float countdown = w.emitter->strategy->timeToNext;
    // 25 s of frames, far more than the 2 s countdown would need to run out.
    w.Step(100, QUARTER);
    EXPECT_FLOAT_EQ(w.emitter->strategy->timeToNext, countdown);
    EXPECT_TRUE(w.Balls().empty());
}

// ---- the factory

template <class T>
void ExpectMade(EmitterType type) {
    SCOPED_TRACE(EnumName(type));
    const auto s = EmitterStrategy::CreateEmitter(type, 7);
    // A failed ASSERT returns from this helper only, so the remaining types are still checked, and
    // the trace above names the one that failed.
    ASSERT_NE(s, nullptr);
    EXPECT_NE(dynamic_cast<T*>(s.get()), nullptr);
    EXPECT_EQ(s->Type(), type);
    EXPECT_EQ(s->Frequency, 7);
    EXPECT_EQ(s->runCount, 1);
    EXPECT_FALSE(s->IsFinished);
}

TEST(EmitterFactory, MakesTheClassOfEachType) {
    ExpectMade<EmitterStrategyRandomBall>(EmitterType::RANDOM_BALL);
    ExpectMade<EmitterStrategyRandomGroup>(EmitterType::RANDOM_GROUP);
    ExpectMade<EmitterStrategyRoundTrip>(EmitterType::ROUND_TRIP);
    ExpectMade<EmitterStrategyTwoDifferentParallel>(EmitterType::TWO_DIFFERENT_PARALLEL);
    ExpectMade<EmitterStrategyTwoSameParallel>(EmitterType::TWO_SAME_PARALLEL);
    ExpectMade<EmitterStrategyThreeDifferentParallel>(EmitterType::THREE_DIFFERENT_PARALLEL);
    ExpectMade<EmitterStrategyFourDifferentParallel>(EmitterType::FOUR_DIFFERENT_PARALLEL);
    ExpectMade<EmitterStrategySameFromDifferentDirections>(EmitterType::MULTIPLE_SAME_DIFF_DIR);
    ExpectMade<EmitterStrategyAllColorsSameDirection>(EmitterType::MULTIPLE_TYPES_SAME_DIR);
}

TEST(EmitterFactory, UnknownTypeFailsWithItsDecimalValue) {
    for (int value : {9, 200}) {
        try {
            EmitterStrategy::CreateEmitter(static_cast<EmitterType>(value), 1);
            // Reached only when nothing was thrown. An exception of another type passes the catch
            // below, and GoogleTest reports it as a failure.
            ADD_FAILURE() << "no failure for " << value;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "Emitter of type <" + std::to_string(value) + " not found");
        }
    }
}

TEST(EmitterFactory, TheLevelReaderBuildsOnePatternPerEntryInFileOrder) {
    // The names are matched without regard to case. The entry of weight 0 is still built and keeps
    // its index, but adds nothing to the table: 2 + 0 + 5 = 7 entries.
    BallsWorld w(LevelFile({{.emitters = {{"round_trip", 2}, {"MULTIPLE_TYPES_SAME_DIR", 0}, {"Random_Ball", 5}}}}));
    ASSERT_EQ(w.level().emitters.size(), 3u);
    EXPECT_EQ(Pattern(w, 0)->Type(), EmitterType::ROUND_TRIP);
    EXPECT_EQ(Pattern(w, 0)->Frequency, 2);
    EXPECT_EQ(Pattern(w, 1)->Type(), EmitterType::MULTIPLE_TYPES_SAME_DIR);
    EXPECT_EQ(Pattern(w, 1)->Frequency, 0);
    EXPECT_EQ(Pattern(w, 2)->Type(), EmitterType::RANDOM_BALL);
    EXPECT_EQ(Pattern(w, 2)->Frequency, 5);
    EXPECT_EQ(w.emitter->strategies.size(), 7u);
}

}  // namespace
}  // namespace cr::balls_test
