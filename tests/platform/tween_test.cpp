/*
 * Tests the easing curves and tween sequences by feeding hand-picked time steps and comparing the
 * moved floats with values worked out independently. The curves come first, then single recipes,
 * whose begin() takes the start value that apply() later moves from, then whole sequences built
 * through a TweenManager and steered through SequenceHandle. Time advances only through Step, so
 * results depend on the step sizes and on what was created, paused or killed between steps. Later
 * groups pin down which frame first moves a new sequence, and what may happen when callbacks
 * create, kill or restart sequences in the middle of a Step.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ease.h"
#include "platform/log.h"

namespace cr {
namespace {

// 1/60 has no exact float form, so sums of it carry rounding error. Tests that count frames to an
// end depend on the sequence tolerating that error.
constexpr float FRAME_DT = 1.0f / 60.0f;
// Used for values partway through a movement. End and rewound values are mostly compared with
// EXPECT_EQ instead, because those are expected to land exactly.
constexpr double TOL = 1e-4;

// The curves again, straight from their definitions, so the tests do not lean on the code under test.
double OutQuadRef(double v) { return 1.0 - (1.0 - v) * (1.0 - v); }
// Works in double, so the reference adds almost no error of its own to a comparison with float
// results.
double InOutSineRef(double u) { return (1.0 - std::cos(std::numbers::pi * u)) / 2.0; }

// Kept by hand: a curve added to Ease is covered by the two loops over this array only once it is
// listed here too.
constexpr std::array ALL_EASES = {Ease::Linear,    Ease::OutQuad,  Ease::InQuad,
                                  Ease::InOutSine, Ease::OutCubic, Ease::OutBack};

// ---------------------------------------------------------------- easing curves

TEST(EaseTest, KnownPoints) {
    struct Case {
        Ease ease;
        float t;
        double expected;
    };
    // The polynomial cases can be checked by hand: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375,
    // and OutCubic at 0.5 is 1 - 0.5^3 = 0.875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3},
        {Ease::OutQuad, 0.5f, 0.75},
        {Ease::OutQuad, 0.25f, 0.4375},
        {Ease::InQuad, 0.5f, 0.25},
        {Ease::InOutSine, 0.25f, (1.0 - std::cos(std::numbers::pi / 4.0)) / 2.0},
        {Ease::InOutSine, 0.5f, 0.5},
        {Ease::InOutSine, 0.75f, (1.0 + std::cos(std::numbers::pi / 4.0)) / 2.0},
        {Ease::OutCubic, 0.5f, 0.875},
        // 1 + 2.70158 (t-1)^3 + 1.70158 (t-1)^2 at t = 0.5
        {Ease::OutBack, 0.5f, 1.0876975},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6);
    }
}

// The ends are compared without tolerance, since an end off by one rounding step would leave a
// finished tween beside its target. NaN needs its own check: it compares false with everything, so
// plain tests for below 0 and above 1 would let it through. It must count as 0.
TEST(EaseTest, EveryCurveHitsItsEndsExactlyAndClampsOutside) {
    for (Ease e : ALL_EASES) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(e));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
        EXPECT_EQ(Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

// OutBack climbs to about 1.1 near t = 0.58 and then falls back to 1, so it has to fail the
// monotone test that the others must pass. The 1.05 threshold sits between its end value and its
// peak.
TEST(EaseTest, OnlyOutBackLeavesTheRangeAndOthersNeverTurnBack) {
    for (Ease e : ALL_EASES) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(e));
        // 0 is the value at t = 0, which lets the loop start at i = 1 and still catch a curve that
        // dips below its start.
        float previous = 0.0f;
        float highest = 0.0f;
        bool monotone = true;
        for (int i = 1; i <= 1000; ++i) {
            const float v = Evaluate(e, static_cast<float>(i) / 1000.0f);
            if (v < previous) monotone = false;
            highest = std::max(highest, v);
            previous = v;
        }
        if (e == Ease::OutBack) {
            EXPECT_GT(highest, 1.05f);
        } else {
            EXPECT_TRUE(monotone);
            EXPECT_LE(highest, 1.0f);
        }
    }
}

// ---------------------------------------------------------------- tween helpers

TEST(TweenFloatTest, StartIsTheValueAtBeginNotAtCreation) {
    float x = 2.0f;
    // The getter must not be read until begin(). Reading 2 here instead of 4 there would make the
    // half-way value 6, not 4 + 6 * 0.5 = 7.
    TweenRecipe recipe = TweenFloat([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f, Ease::Linear);
    EXPECT_EQ(recipe.duration, 1.0f);
    EXPECT_EQ(recipe.ease, Ease::Linear);
    x = 4.0f;
    recipe.begin();
    recipe.apply(0.5f);
    EXPECT_FLOAT_EQ(x, 7.0f);
    recipe.apply(1.0f);
    EXPECT_EQ(x, 10.0f);
    // apply must not clamp its fraction, or OutBack would lose its overshoot: 4 + 6 * 1.1 = 10.6.
    recipe.apply(1.1f);  // an overshooting curve carries past the end
    EXPECT_FLOAT_EQ(x, 10.6f);
    recipe.apply(0.0f);
    EXPECT_EQ(x, 4.0f);
}

TEST(TweenFloat3Test, MovesAllThreeByOneFraction) {
    std::array<float, 3> p{0.0f, 1.0f, -2.0f};
    // Start (0, 1, -2) and end (2, 3, 2) give each axis a different start or distance, so mixed-up
    // components would show: half way is (1, 2, 0).
    TweenRecipe recipe = TweenFloat3([&] { return p; }, [&](const std::array<float, 3>& v) { p = v; },
                                 {2.0f, 3.0f, 2.0f}, 0.5f);
    recipe.begin();
    recipe.apply(0.5f);
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[1], 2.0f);
    EXPECT_FLOAT_EQ(p[2], 0.0f);
    recipe.apply(1.0f);
    EXPECT_EQ(p, (std::array<float, 3>{2.0f, 3.0f, 2.0f}));
}

// ---------------------------------------------------------------- sequences

class SequenceTest : public testing::Test {
protected:
    // Both lambdas hold a reference to target, so the float must live as long as the sequence can
    // still be stepped. Most targets are locals of a test, or even of one loop pass, and have to
    // be finished with before they go out of scope.
    TweenRecipe To(float& target, float end, float duration, Ease ease = Ease::OutQuad) {
        return TweenFloat([&target] { return target; }, [&target](float v) { target = v; }, end, duration, ease);
    }
    // Makes n separate steps, not one of n * dt. The difference matters for rounding, for loop
    // boundaries and for the order in which callbacks run.
    void Steps(int n, float dt = FRAME_DT) {
        for (int i = 0; i < n; ++i) tweens.Step(dt);
    }

    TweenManager tweens;
    float value = 0;
    std::vector<std::string> events;
};

TEST_F(SequenceTest, SingleTweenEasesOutQuadOverLinearTime) {
    SequenceHandle s = tweens.To(1, To(value, 10.0f, 0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    // Time itself runs linearly and only the value is curved: at 0.1 s the fraction is 0.2, and 10
    // * (1 - 0.8 * 0.8) gives 3.6.
    for (double t : {0.1, 0.2, 0.3, 0.4}) {
        tweens.Step(0.1f);
        EXPECT_NEAR(value, 10.0 * OutQuadRef(t / 0.5), TOL) << "at " << t;
    }
    tweens.Step(0.1f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, SequenceCurveShapesTheWholeTimelineOverEachTweensOwnCurve) {
    // The camera slide: a 0.5 s move (OutQuad) in a sequence eased InOutSine.
    tweens.NewSequence(1).Append(To(value, 10.0f, 0.5f)).SetEase(Ease::InOutSine);
    // The sequence curve is applied to the time first and the tween's curve to the result. At 0.1
    // s, InOutSine(0.2) is about 0.0955, and OutQuad of that is about 0.182, so value is near
    // 1.82.
    for (double t : {0.1, 0.2, 0.3, 0.4}) {
        tweens.Step(0.1f);
        EXPECT_NEAR(value, 10.0 * OutQuadRef(InOutSineRef(t / 0.5)), TOL) << "at " << t;
    }
    tweens.Step(0.1f);
    EXPECT_EQ(value, 10.0f);

    // With two tweens the curve is over the sequence, not over each tween: the second tween's share
    // of the way at time t is (InOutSine(t / 1) - 0.5) / 0.5.
    float a = 0, b = 0;
    tweens.NewSequence(1).Append(To(a, 1.0f, 0.5f)).Append(To(b, 1.0f, 0.5f, Ease::Linear)).SetEase(Ease::InOutSine);
    // At 0.75 s the sequence curve gives about 0.854 of the 1 s timeline. That lies past the first
    // tween's end at 0.5, so a is finished and b is at 0.354 / 0.5, about 0.707.
    Steps(3, 0.25f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, (InOutSineRef(0.75) - 0.5) / 0.5, TOL);
}

TEST_F(SequenceTest, InsertAtZeroRunsAlongsideTheFirstAppend) {
    // The multiplier bar: fill up while dimming, fade out, then empty and visible again.
    float fill = 0.2f, alpha = 1.0f;
    // Append places an item at the current end, and the Insert at 0 does not move that end because
    // it is no longer than the first tween. The fade therefore covers 0.2 to 0.4 s, and both
    // zero-length tweens sit at 0.4.
    SequenceHandle s = tweens.NewSequence(1)
                           .Append(To(fill, 1.0f, 0.2f))
                           .Insert(0, To(alpha, 0.8f, 0.2f))
                           .Append(To(alpha, 0.0f, 0.2f))
                           .Append(To(fill, 0.0f, 0))
                           .Append(To(alpha, 0.9f, 0));
    EXPECT_FLOAT_EQ(s.Duration(), 0.4f);
    tweens.Step(0.1f);
    EXPECT_NEAR(fill, 0.2 + 0.8 * 0.75, TOL);
    EXPECT_NEAR(alpha, 1.0 - 0.2 * 0.75, TOL);
    // This step crosses the boundary at 0.2 s. The dimming must land on 0.8 before the fade takes
    // its start, which leaves alpha at 0.8 * 0.25 = 0.2 half way through the fade.
    tweens.Step(0.2f);
    EXPECT_EQ(fill, 1.0f);
    EXPECT_NEAR(alpha, 0.8 * (1.0 - 0.75), TOL);
    // The fade's end and both jumps fall on this one step. They have to run in the order they were
    // added, or alpha would end at 0 instead of 0.9.
    tweens.Step(0.1f);
    EXPECT_EQ(fill, 0.0f);
    EXPECT_EQ(alpha, 0.9f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ChainedTweenTakesItsStartWhenReached) {
    // The game-over flash: alpha to 1 over 0.1 s, then to 0 over 0.6 s.
    value = 0.3f;
    SequenceHandle s = tweens.NewSequence(1).Append(To(value, 1.0f, 0.1f)).Append(To(value, 0.0f, 0.6f));
    value = 0.5f;  // changed after creation: the first tween starts from here
    tweens.Step(0.05f);
    EXPECT_NEAR(value, 0.5 + 0.5 * 0.75, TOL);
    tweens.Step(0.35f);  // 0.3 s into the second tween, which starts from 1
    EXPECT_NEAR(value, 1.0 - OutQuadRef(0.5), TOL);
    tweens.Step(0.3f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(s.IsActive());

    // A tween after a wait starts from whatever the value became during the wait.
    float x = 0;
    // The timeline is 0 to 0.1 for the rise, 0.1 to 0.3 for the wait and 0.3 to 0.4 for the fall.
    // Setting x to 5 during the wait sticks only if the finished rise stops writing, and half way
    // down x is then 5 * 0.25 = 1.25.
    tweens.NewSequence(1).Append(To(x, 1.0f, 0.1f)).AppendInterval(0.2f).Append(To(x, 0.0f, 0.1f));
    tweens.Step(0.2f);
    EXPECT_EQ(x, 1.0f);
    x = 5.0f;
    tweens.Step(0.15f);
    EXPECT_NEAR(x, 5.0 * (1.0 - OutQuadRef(0.5)), TOL);
}

TEST_F(SequenceTest, ZeroLengthTweenJumpsAndTheNextStartsFromTheJump) {
    float fill = 0.5f;
    tweens.NewSequence(1).Append(To(fill, 1.0f, 0.2f)).Append(To(fill, 0.0f, 0)).Append(To(fill, 0.5f, 0.2f));
    tweens.Step(0.1f);
    EXPECT_NEAR(fill, 0.5 + 0.5 * 0.75, TOL);
    // One step passes the end of the fill, the jump to 0 and the start of the last tween, so each
    // must hand its end value on within that step: 0.5 * 0.4375 is about 0.219.
    tweens.Step(0.15f);  // 0.05 s into the last tween, which starts from the emptied bar
    EXPECT_NEAR(fill, 0.5 * OutQuadRef(0.25), TOL);
    tweens.Step(0.15f);
    EXPECT_EQ(fill, 0.5f);

    // A sequence of nothing but a jump ends on its first step.
    bool done = false;
    tweens.NewSequence(1).Append(To(value, 3.0f, 0)).OnComplete([&] { done = true; });
    // A step of no time is enough, since the end of a zero-length timeline is already reached at
    // time 0.
    tweens.Step(0);
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, CallbacksRunOnceWhenPassedAndCompletionRunsLast) {
    SequenceHandle s = tweens.NewSequence(1)
                           .Append(To(value, 1.0f, 0.2f))
                           .InsertCallback(0.1f, [&] { events.push_back("mid@" + std::to_string(value)); })
                           .AppendCallback([&] { events.push_back("end"); })
                           .OnComplete([&] { events.push_back("done"); });
    tweens.Step(0.05f);
    EXPECT_TRUE(events.empty());
    // The clock goes from 0.05 to 0.11 and passes the callback at 0.1. The callback sees the value
    // for 0.11, not for its own time: OutQuad(0.55) = 0.7975.
    tweens.Step(0.06f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("mid@", 0), 0u);
    // Items of one time run in start order, so the tween has been moved before the callback sees it.
    EXPECT_NEAR(std::stof(events[0].substr(4)), OutQuadRef(0.55), 1e-4);
    Steps(20);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], "end");
    EXPECT_EQ(events[2], "done");
    EXPECT_FALSE(s.IsActive());

    // One step past everything still runs each once, in timeline order.
    std::vector<std::string> order;
    // Order on the timeline counts, not order of building: the interval moves the end to 0.3, b is
    // then inserted back at 0.1, and c is appended at 0.3. The second long step would expose
    // anything that ran twice.
    tweens.NewSequence(1)
        .AppendCallback([&] { order.push_back("a"); })
        .AppendInterval(0.3f)
        .InsertCallback(0.1f, [&] { order.push_back("b"); })
        .AppendCallback([&] { order.push_back("c"); })
        .OnComplete([&] { order.push_back("done"); });
    tweens.Step(5.0f);
    tweens.Step(5.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "done"}));
}

TEST_F(SequenceTest, StepPastTheEndLandsExactlyOnEndValues) {
    struct Case {
        Ease tweenEase;
        Ease sequenceEase;
    };
    const Case cases[] = {{Ease::OutQuad, Ease::Linear},
                          {Ease::OutBack, Ease::Linear},
                          {Ease::OutQuad, Ease::InOutSine},
                          {Ease::InQuad, Ease::OutBack}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tween " << static_cast<int>(c.tweenEase) << " sequence "
                                        << static_cast<int>(c.sequenceEase));
        // Fresh floats for each pass of the loop, so the sequence has to be finished within the
        // pass that created it; a later Step would otherwise write through dangling references.
        float x = 0.7f, y = 0.1f;
        int completions = 0;
        tweens.NewSequence(1)
            .Append(To(x, 0.3f, 0.3f, c.tweenEase))
            .Append(To(y, 0.9f, 0.7f, c.tweenEase))
            .SetEase(c.sequenceEase)
            .OnComplete([&] { ++completions; });
        // This short step begins only the x tween. The next one must finish x, then begin and
        // finish y, in a single call. Under OutBack the sequence curve passes 1 on its way, yet
        // both floats must still end exactly.
        tweens.Step(0.05f);
        tweens.Step(2.5f);
        EXPECT_EQ(x, 0.3f);
        EXPECT_EQ(y, 0.9f);
        EXPECT_EQ(completions, 1);
        tweens.Step(1.0f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(SequenceTest, EndsOnTheStepThatReachesItsDuration) {
    struct Case {
        float duration;
        float dt;
        int steps;
    };
    // 0.3 in steps of 0.1 falls short of 0.3f by a rounding error; it must still end on the third.
    const Case cases[] = {{0.3f, 0.1f, 3}, {0.4f, FRAME_DT, 24}, {1.0f, FRAME_DT, 60}, {0.7f, 0.1f, 7}, {0.5f, 0.25f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s in steps of " << c.dt);
        float x = 0;
        bool done = false;
        tweens.To(1, To(x, 1.0f, c.duration)).OnComplete([&] { done = true; });
        // One step before the end nothing may have completed, so the allowance for rounding must
        // stay well below one step. For 60 frames x is then 1 - (1/60)^2, about 0.9997, which
        // EXPECT_LT still tells apart from 1.
        Steps(c.steps - 1, c.dt);
        EXPECT_FALSE(done);
        EXPECT_LT(x, 1.0f);
        tweens.Step(c.dt);
        EXPECT_TRUE(done);
        EXPECT_EQ(x, 1.0f);
    }
}

TEST_F(SequenceTest, YoyoPlaysEachPassBackwards) {
    value = 2.0f;
    int completions = 0;
    // Three passes of 1 s: an odd count finishes on the end value 10, and completion belongs to
    // the end of the last pass, not to each turn.
    SequenceHandle s = tweens.NewSequence(1)
                           .Append(To(value, 10.0f, 1.0f))
                           .SetLoops(3, LoopType::Yoyo)
                           .OnComplete([&] { ++completions; });
    auto at = [](double u) { return 2.0 + 8.0 * OutQuadRef(u); };  // forward pass at fraction u
    tweens.Step(0.25f);
    EXPECT_NEAR(value, at(0.25), TOL);
    Steps(3, 0.25f);
    EXPECT_EQ(value, 10.0f);  // end of pass 1
    tweens.Step(0.25f);
    EXPECT_NEAR(value, at(0.75), TOL);  // pass 2 is pass 1 played backwards
    tweens.Step(0.25f);
    EXPECT_NEAR(value, at(0.5), TOL);  // middle of pass 2
    Steps(2, 0.25f);
    EXPECT_EQ(value, 2.0f);  // end of pass 2: back at the start value
    EXPECT_EQ(completions, 0);
    Steps(2, 0.25f);
    EXPECT_NEAR(value, at(0.5), TOL);
    EXPECT_TRUE(s.IsPlaying());
    Steps(2, 0.25f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s.IsActive());

    // Backwards means time runs backwards, sequence curve included: 0.25 s into pass 2 looks like
    // 0.75 s into pass 1.
    float x = 0;
    // At 1.25 s the second pass must show OutCubic(0.75), about 0.984. Playing the curve forwards
    // and mirroring its result would give 1 - OutCubic(0.25), about 0.422, so the two readings
    // cannot be confused.
    tweens.NewSequence(1).Append(To(x, 1.0f, 1.0f, Ease::Linear)).SetEase(Ease::OutCubic).SetLoops(2, LoopType::Yoyo);
    tweens.Step(0.75f);
    const float passOne = x;
    EXPECT_NEAR(passOne, 1.0 - 0.25 * 0.25 * 0.25, TOL);
    tweens.Step(0.5f);
    EXPECT_NEAR(x, passOne, TOL);
}

TEST_F(SequenceTest, RestartLoopsBeginEachPassFromTheStartValues) {
    value = 2.0f;
    float other = 0, second = 0;
    int completions = 0;
    std::vector<std::pair<float, float>> atPassEnd;
    // Two tweens share value on purpose. The first starts from 2 and the second from 10, so the
    // rewind between passes must leave the first one's start in place, whatever the second
    // recorded.
    tweens.NewSequence(1)
        .Append(To(value, 10.0f, 0.5f))
        .Append(To(value, 4.0f, 0.5f))
        .Insert(0, To(other, 1.0f, 1.0f, Ease::Linear))
        .Insert(0.5f, To(second, 1.0f, 0.5f))
        .AppendCallback([&] { atPassEnd.emplace_back(value, other); })
        .SetLoops(2, LoopType::Restart)
        .OnComplete([&] { ++completions; });
    Steps(4, 0.25f);
    EXPECT_EQ(atPassEnd, (std::vector<std::pair<float, float>>{{4.0f, 1.0f}}));
    // A step that ends on the boundary already begins the next pass, back at the start values.
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(other, 0.0f);
    tweens.Step(0.25f);  // pass 2 begins again from the first tween's start, not from 4
    EXPECT_NEAR(value, 2.0 + 8.0 * 0.75, TOL);
    EXPECT_NEAR(other, 0.25, TOL);
    EXPECT_EQ(second, 0.0f);  // not reached yet in this pass, so back at its start
    EXPECT_EQ(completions, 0);
    // Reaches the end of the last pass. No pass follows, so there is no rewind and value stays at
    // 4.
    Steps(3, 0.25f);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(atPassEnd.size(), 2u);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, EndlessYoyoNeverCompletes) {
    int completions = 0;
    SequenceHandle s = tweens.NewSequence(1)
                           .Append(To(value, 10.0f, 1.0f))
                           .SetLoops(-1, LoopType::Yoyo)
                           .OnComplete([&] { ++completions; });
    Steps(40, 0.25f);  // ten passes: an even count ends back at the start
    EXPECT_EQ(value, 0.0f);
    // 50 s of frames cross many turns at times that are not exact multiples of the step, so a turn
    // that overshoots would leave the range 0 to 10. ASSERT stops at the first bad frame rather
    // than reporting thousands.
    for (int i = 0; i < 3000; ++i) {
        tweens.Step(FRAME_DT);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(SequenceTest, KillWithoutCompletingStopsWhereItIs) {
    int completions = 0;
    SequenceHandle s = tweens.To(1, To(value, 10.0f, 1.0f)).OnComplete([&] { ++completions; });
    tweens.Step(0.5f);
    EXPECT_NEAR(value, 7.5, TOL);
    // Takes effect at once, without waiting for a Step: value stays at 10 * 0.75 = 7.5 and the
    // active count drops to 0. The later Kill(true) must not bring the completion back.
    s.Kill();
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Steps(60);
    // Every later call on the handle is a no-op.
    s.Play();
    s.Restart();
    s.Kill(true);
    Steps(60);
    EXPECT_NEAR(value, 7.5, TOL);
    EXPECT_EQ(completions, 0);
}

TEST_F(SequenceTest, KillCompletingJumpsToTheEndThenRunsCompletion) {
    value = 0.2f;
    SequenceHandle s = tweens.NewSequence(1)
                           .Append(To(value, 1.0f, 0.1f))
                           .Append(To(value, 0.0f, 0.6f))
                           .AppendCallback([&] { events.push_back("callback@" + std::to_string(value)); })
                           .OnComplete([&] { events.push_back("done"); });
    tweens.Step(0.05f);
    // Completing plays out the rest of the timeline instead of only writing end values. The second
    // tween still begins and ends, the callback runs with value already at 0, and the completion
    // action comes after it.
    s.Kill(true);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"callback@" + std::to_string(0.0f), "done"}));
    EXPECT_FALSE(s.IsActive());
    Steps(60);
    s.Kill(true);
    EXPECT_EQ(events.size(), 2u);

    // Never stepped: it still takes its start values on the way, and ends on its end values.
    float x = 3.0f;
    int completions = 0;
    SequenceHandle fresh = tweens.To(1, To(x, 7.0f, 1.0f)).OnComplete([&] { ++completions; });
    fresh.Kill(true);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(completions, 1);

    // A yoyo of two passes ends where it began.
    float y = 1.0f;
    SequenceHandle yoyo = tweens.To(1, To(y, 5.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    tweens.Step(0.3f);
    // Killed in its first pass, it must account for the pass still to come and so lands on 1, not
    // on that first pass's end value of 5.
    yoyo.Kill(true);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(SequenceTest, RestartRewindsAndPlaysAgainAlsoAfterFinishing) {
    value = 2.0f;
    int completions = 0;
    // With auto-kill off, a finished sequence still counts as active but no longer as playing.
    // That is what keeps the handle usable for Restart.
    SequenceHandle s = tweens.NewSequence(1)
                           .Append(To(value, 10.0f, 0.5f, Ease::Linear))
                           .SetAutoKill(false)
                           .OnComplete([&] { ++completions; });
    Steps(2, 0.25f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(s.IsActive());
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    Steps(5, 0.25f);
    EXPECT_EQ(completions, 1);  // a kept sequence does not complete again by itself

    s.Restart();
    EXPECT_EQ(value, 2.0f);  // start value put back at once
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.Elapsed(), 0.0f);
    tweens.Step(0.25f);
    EXPECT_NEAR(value, 6.0, TOL);
    tweens.Step(0.25f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 2);

    // With auto-kill on, a finished sequence is gone and Restart does nothing.
    float x = 0;
    // Restart on this dead handle must not rewind: x staying at 1 after another step shows that
    // neither the start value nor the movement came back.
    SequenceHandle gone = tweens.To(1, To(x, 1.0f, 0.1f));
    tweens.Step(0.2f);
    gone.Restart();
    tweens.Step(0.05f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(gone.IsActive());
}

TEST_F(SequenceTest, RestartInTheMiddleOfAnEndlessYoyo) {
    // The hand hint: -30 to +30 degrees, back and forth, restarted when it shows again.
    float angle = -30.0f;
    SequenceHandle s = tweens.NewSequence(1)
                           .Append(To(angle, 30.0f, 1.2f))
                           .SetEase(Ease::InOutSine)
                           .SetLoops(-1, LoopType::Yoyo)
                           .SetAutoKill(false);
    // 1.5 s is 0.3 s into the second pass, which looks like 0.9 s into the first: about 28.7
    // degrees. The tolerance is wider here because the range is 60 degrees rather than about 1.
    tweens.Step(1.5f);  // on the way back
    EXPECT_NEAR(angle, -30.0 + 60.0 * OutQuadRef(InOutSineRef(0.9 / 1.2)), 1e-3);
    s.Restart();
    EXPECT_EQ(angle, -30.0f);
    tweens.Step(0.3f);
    EXPECT_NEAR(angle, -30.0 + 60.0 * OutQuadRef(InOutSineRef(0.3 / 1.2)), 1e-3);
}

TEST_F(SequenceTest, PauseHoldsAndPlayResumes) {
    value = 1.0f;
    SequenceHandle s = tweens.To(1, To(value, 3.0f, 1.0f, Ease::Linear));
    // Paused before its first step, the sequence has not read its start value yet. That lets the
    // change to 2 below count, giving 2 + 1 * 0.25 = 2.25 after the first real step.
    s.Pause();
    Steps(10);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsActive());
    value = 2.0f;  // not started yet, so the tween will start from here
    s.Play();
    tweens.Step(0.25f);
    EXPECT_NEAR(value, 2.25, TOL);
    s.Pause();
    // Steps taken while paused must not be saved up. Elapsed stays at 0.25, and the next quarter
    // second leads to 2.5 rather than jumping ahead.
    Steps(30);
    EXPECT_NEAR(value, 2.25, TOL);
    EXPECT_FLOAT_EQ(s.Elapsed(), 0.25f);
    s.Play();
    tweens.Step(0.25f);
    EXPECT_NEAR(value, 2.5, TOL);
}

TEST_F(SequenceTest, KillOwnerDropsItsSequencesAndTheirActions) {
    float a = 0, b = 0, c = 0, unowned = 0;
    tweens.NewSequence(7).Append(To(a, 1.0f, 1.0f)).InsertCallback(0.5f, [&] { events.push_back("a callback"); });
    tweens.NewSequence(7).Append(To(b, 1.0f, 1.0f)).OnComplete([&] { events.push_back("b done"); });
    tweens.NewSequence(8).Append(To(c, 1.0f, 1.0f)).OnComplete([&] { events.push_back("c done"); });
    tweens.NewSequence(0).Append(To(unowned, 1.0f, 1.0f));
    // Stops before the callback at 0.5 s, so a string from owner 7 in events could only come from
    // a sequence that outlived KillOwner.
    tweens.Step(0.25f);
    const float aThen = a, bThen = b;
    tweens.KillOwner(7);
    tweens.KillOwner(0);  // nobody: drops nothing
    // The sequence of owner 8 and the one built with owner 0 remain. Owner 0 marks a sequence as
    // unowned, so KillOwner(0) must not sweep those up.
    EXPECT_EQ(tweens.ActiveCount(), 2u);
    Steps(8, 0.25f);
    EXPECT_EQ(a, aThen);
    EXPECT_EQ(b, bThen);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(unowned, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"c done"}));
}

TEST_F(SequenceTest, HandleOutlivesItsManager) {
    // A default handle refers to nothing. Its calls must be harmless, and building calls must
    // still return a handle so that a chain can go on.
    SequenceHandle none;
    EXPECT_FALSE(none.IsActive());
    none.Kill(true);
    none.Restart();
    EXPECT_EQ(none.Append(To(value, 1.0f, 1.0f)).Play().Elapsed(), 0.0f);

    SequenceHandle orphan;
    {
        // The manager dies at the end of this block while the handle lives on. Its destruction
        // neither completes nor rewinds the tween, so value keeps the OutQuad(0.5) = 0.75 it had.
        TweenManager local;
        orphan = local.To(1, To(value, 1.0f, 1.0f));
        local.Step(0.5f);
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill(true);
    orphan.Restart();
    EXPECT_NEAR(value, 0.75, TOL);
}

TEST_F(SequenceTest, BuildingIsClosedOnceItMovesAndBadTimesCountAsZero) {
    // Created before the calls that are expected to log, so that it holds both the refused Append
    // and the negative times.
    log::Capture capture;
    float late = 5.0f;
    SequenceHandle s = tweens.NewSequence(1).Append(To(value, 1.0f, 0.5f));
    tweens.Step(0.1f);
    s.Append(To(late, 0.0f, 0.1f)).AppendCallback([&] { events.push_back("late"); });
    EXPECT_TRUE(capture.Contains("already running"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Steps(60);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(late, 5.0f);
    EXPECT_TRUE(events.empty());

    // A negative duration turns the tween into a jump instead of dropping it, so late still
    // reaches 0 on the next step. The negative interval must not pull the end below 0.
    SequenceHandle bad = tweens.NewSequence(1).Append(To(late, 0.0f, -1.0f)).AppendInterval(-2.0f);
    EXPECT_TRUE(capture.Contains("negative"));
    EXPECT_EQ(bad.Duration(), 0.0f);
    tweens.Step(FRAME_DT);
    EXPECT_EQ(late, 0.0f);
}

// ---------------------------------------------------------------- the frame rule

struct FrameMode {
    bool beginFrames;        // the owner marks the top of every frame
    bool createBeforeStep;   // created in the frame's updates, before its Step; else after it
};

// googletest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as FrameMode. It is used when a parameter is printed.
void PrintTo(const FrameMode& m, std::ostream* os) {
    *os << (m.beginFrames ? "frames marked, " : "frames by Step, ")
        << (m.createBeforeStep ? "created before the Step" : "created after the Step");
}

// Runs the same expectations for each way of placing creation within a frame. In all the tested
// modes, something created in one frame first moves in the next.
class SequenceFrameRuleTest : public testing::TestWithParam<FrameMode> {
protected:
    // One frame of the loop; `during` runs where the mode says things get created.
    template <class Fn>
    void Frame(Fn during) {
        // Must come before during(), so that what is created there belongs to this frame and the
        // Step that follows can leave it alone.
        if (GetParam().beginFrames) tweens.BeginFrame();
        if (GetParam().createBeforeStep) during();
        tweens.Step(FRAME_DT);
        if (!GetParam().createBeforeStep) during();
    }
    void Frame() {
        Frame([] {});
    }

    TweenManager tweens;
};

TEST_P(SequenceFrameRuleTest, SequenceCreatedInFrameFEndsInFrameFPlus42) {
    // 0.1 s + 0.6 s, the game-over flash.
    float alpha = 0;
    bool done = false;
    SequenceHandle s;
    Frame([&] {
        s = tweens.NewSequence(1)
                .Append(TweenFloat([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.1f))
                .Append(TweenFloat([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 0.6f))
                .OnComplete([&] { done = true; });
    });
    EXPECT_EQ(alpha, 0.0f);  // not moved in its own frame
    // 0.7 s is 42 frames of 1/60 s. After 41 of them the clock is at about 0.683, so alpha is
    // still just above 0 and the sequence is unfinished.
    for (int frame = 1; frame <= 41; ++frame) Frame();
    EXPECT_FALSE(done);
    EXPECT_GT(alpha, 0.0f);
    Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(alpha, 0.0f);
}

TEST_P(SequenceFrameRuleTest, SequenceCreatedInsideAStepWaitsForTheNextFrame) {
    float x = 0, y = 0;
    bool yDone = false;
    // The completion action reads this by reference, so it has to be the loop counter itself and
    // not a copy made in the loop.
    int frame = 0;
    int yDoneFrame = -1;
    auto tween = [](float& t, float end, float d) {
        return TweenFloat([&t] { return t; }, [&t](float v) { t = v; }, end, d, Ease::Linear);
    };
    Frame([&] {
        tweens.To(1, tween(x, 1.0f, 3 * FRAME_DT)).OnComplete([&] {
            tweens.To(1, tween(y, 1.0f, 6 * FRAME_DT)).OnComplete([&] {
                yDone = true;
                yDoneFrame = frame;
            });
        });
    });
    for (frame = 1; frame <= 3; ++frame) Frame();
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);  // created in frame 3's Step, untouched by it
    // The loop adds 1 to frame before it notices yDone, which is why the action saves the frame
    // number itself. y first moves in frame 4 and needs six frames, so it ends in frame 9; the
    // limit of 12 ends the loop if it never does.
    for (; frame <= 12 && !yDone; ++frame) Frame();
    EXPECT_EQ(yDoneFrame, 3 + 6);
}

TEST_P(SequenceFrameRuleTest, RestartWaitsForTheNextFrame) {
    float x = 0;
    SequenceHandle s;
    Frame([&] {
        s = tweens.To(1, TweenFloat([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f, Ease::Linear));
    });
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(x, 0.5, TOL);
    // In the mode that runs this before the Step, that Step must skip the restarted sequence, or x
    // would already be 1/60 at the check below.
    Frame([&] { s.Restart(); });
    EXPECT_EQ(x, 0.0f);
    Frame();
    EXPECT_NEAR(x, 1.0 / 60.0, TOL);
}

// The fourth combination, no frame marks with creation before the Step, is left out because the
// sequence does move in that Step. The test after this one covers it.
INSTANTIATE_TEST_SUITE_P(SequenceFrames, SequenceFrameRuleTest,
                         testing::Values(FrameMode{true, true}, FrameMode{true, false}, FrameMode{false, false}),
                         [](const testing::TestParamInfo<FrameMode>& info) {
                             // googletest needs unique test names made of letters, digits and
                             // underscores, so the text from PrintTo, with its comma and spaces,
                             // could not serve here.
                             return std::string(info.param.beginFrames ? "MarkedFrames" : "StepFrames") +
                                    (info.param.createBeforeStep ? "CreatedBeforeStep" : "CreatedAfterStep");
                         });

TEST(SequenceFrameRuleTest, WithoutFrameMarksEveryStepAfterCreationAdvances) {
    TweenManager tweens;
    float x = 0;
    tweens.To(1, TweenFloat([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f, Ease::Linear));
    tweens.Step(0.25f);
    EXPECT_NEAR(x, 0.5, TOL);
}

// ---------------------------------------------------------------- code run from inside a Step

class SequenceReentrancyTest : public SequenceTest {};

TEST_F(SequenceReentrancyTest, CompletionActionCreatesAndKillsOthers) {
    float early = 0, quick = 0, late = 0, control = 0, fresh = 0;
    auto linear = [this](float& t, float d) { return To(t, 1.0f, d, Ease::Linear); };
    // Creation order is the point of this test: earlier comes before the short sequence in a Step,
    // later and the control after it. The handle later is declared up front because the action
    // captures it before it is assigned.
    SequenceHandle earlier = tweens.To(1, linear(early, 1.0f));
    SequenceHandle later;
    bool freshDone = false;
    tweens.To(2, linear(quick, 0.05f)).OnComplete([&] {
        earlier.Kill();
        later.Kill();
        tweens.To(3, linear(fresh, 0.1f)).OnComplete([&] { freshDone = true; });
    });
    later = tweens.To(1, linear(late, 1.0f));
    tweens.To(4, linear(control, 1.0f));

    Steps(2);
    const float lateBefore = late;
    // The third step ends the 0.05 s sequence. Its action kills one sequence that has moved three
    // times and one that has moved twice, which is why early ends at 3/60 and late keeps its value
    // from before.
    tweens.Step(FRAME_DT);  // the short one ends here: earlier already moved this step, later not yet
    EXPECT_EQ(late, lateBefore);
    EXPECT_EQ(fresh, 0.0f);
    EXPECT_FALSE(earlier.IsActive());
    EXPECT_FALSE(later.IsActive());
    // The new sequence lasts 0.1 s, six frames, so it runs from step 4 to step 9. The control
    // shows that removing and adding entries during a Step does not disturb its neighbours.
    for (int i = 4; i <= 9; ++i) {
        tweens.Step(FRAME_DT);
        EXPECT_NEAR(control, i / 60.0, 1e-5) << "step " << i;  // one move per step, none skipped or doubled
    }
    EXPECT_TRUE(freshDone);
    EXPECT_EQ(fresh, 1.0f);
    EXPECT_EQ(late, lateBefore);
    EXPECT_NEAR(early, 3 / 60.0, 1e-5);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(SequenceReentrancyTest, CallbackKillsItsOwnSequence) {
    float x = 0, y = 0;
    bool done = false;
    // Declared before it is assigned so that the callback can capture it by reference; by the time
    // the callback runs, it holds the finished handle.
    SequenceHandle s;
    s = tweens.NewSequence(1)
            .Append(To(x, 1.0f, 0.1f))
            .AppendCallback([&] { s.Kill(); })
            .Append(To(y, 1.0f, 0.1f))
            .OnComplete([&] { done = true; });
    // Long enough to pass the whole timeline. The kill at 0.1 s must cut this same step short, so
    // the second tween does not begin and completion does not run.
    tweens.Step(1.0f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_FALSE(done);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceReentrancyTest, CallbackKillsItsOwnOwnerAndAnother) {
    float x = 0, y = 0, z = 0;
    // Kills the sequence whose callback is running, along with a second one of the same owner and
    // one of another. Both of those were created later and have not had their turn in this Step.
    tweens.NewSequence(5).Append(To(x, 1.0f, 0.5f)).InsertCallback(0.1f, [&] {
        tweens.KillOwner(5);
        tweens.KillOwner(6);
    });
    tweens.NewSequence(6).Append(To(y, 1.0f, 0.5f)).OnComplete([&] { events.push_back("6 done"); });
    tweens.NewSequence(5).Append(To(z, 1.0f, 0.5f)).OnComplete([&] { events.push_back("5 done"); });
    tweens.Step(0.2f);
    EXPECT_EQ(y, 0.0f);  // dropped before its turn in the same step
    EXPECT_EQ(z, 0.0f);
    Steps(60);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceReentrancyTest, CallbackCompletesItsOwnSequence) {
    int completions = 0;
    SequenceHandle s;
    s = tweens.NewSequence(1)
            .Append(To(value, 4.0f, 1.0f))
            .InsertCallback(0.2f, [&] { s.Kill(true); })
            .OnComplete([&] { ++completions; });
    // The tween stands at 4 * 0.4375 = 1.75 when the callback asks for completion. Once Kill(true)
    // has set 4 and run the action, the rest of this Step must neither write the older value back
    // nor complete a second time.
    tweens.Step(0.25f);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 1);
    Steps(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceReentrancyTest, CompletionActionRestartsItsKeptSequence) {
    int completions = 0;
    SequenceHandle s;
    s = tweens.NewSequence(1).Append(To(value, 1.0f, 0.1f)).SetAutoKill(false).OnComplete([&] {
        // Two restarts give three runs in all, and the counter is what ends the cycle. Three runs
        // of 0.1 s take about 18 frames, so most of the 60 steps check that the kept sequence then
        // stays at rest.
        if (++completions < 3) s.Restart();
    });
    Steps(60);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(s.IsActive());
    EXPECT_FALSE(s.IsPlaying());
}

}  // namespace
}  // namespace cr
