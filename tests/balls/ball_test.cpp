// The ball on its own: placement, colour, size, random size and colour, the contact test, absorbing and
// dissolving with their timings and sounds, the score label, and removal when a game ends.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "balls/ball.h"
#include "balls/ball_score_fade_out.h"
#include "balls/level_color.h"
#include "balls_world.h"
#include "game/power_up.h"
#include "platform/ui.h"
#include "ring/arc.h"

namespace cr::balls_test {
namespace {

// Two colours, endless: TYPE_1 covers segments 0..5 (-15..165 degrees at ring rotation 0), TYPE_2
// segments 6..11. Segment k is centred on 30k degrees; balls aim at segment middles, clear of the gaps.
constexpr float TYPE_1_FACING = 60.0f;
constexpr float TYPE_2_FACING = 240.0f;

std::string TwoColourLevel(LevelRecipe recipe = {}) { return LevelFile({recipe}); }

// Steps until the ball has touched the ring; the number of frames, or -1.
int StepUntilContact(BallsWorld& w, Ball& b, int maxFrames = 600) {
    for (int i = 1; i <= maxFrames; ++i) {
        w.Step();
        if (!b.isFinalDestinationNotReached) return i;
    }
    return -1;
}

float BodyScale(const Ball& b) { return b.spr->Object().LocalScale().x; }

// ---- placement, colour, size

TEST(BallSetUp, PlacementTurnsPositionAndTrailButKeepsTheBodyUpright) {
    BallsWorld w(TwoColourLevel());
    const float cases[] = {0, 90, 180, 270, 30, -45, 400};
    for (float angle : cases) {
        SCOPED_TRACE(angle);
        Ball& b = w.MakeBall(angle, ColorType::TYPE_1, 6.0f, 10);
        const float r = angle * DEG_TO_RAD;
        const Vec3 p = b.Object().Position();
        EXPECT_NEAR(p.x, -6.0f * std::sin(r), 1e-4f);
        EXPECT_NEAR(p.y, 6.0f * std::cos(r), 1e-4f);
        EXPECT_FLOAT_EQ(b.Object().LocalRotation(), 0.0f);
        EXPECT_FLOAT_EQ(b.spr->Object().Rotation(), 0.0f);
        EXPECT_FLOAT_EQ(b.trailRenderer->Object().LocalRotation(), angle);
        // Straight at the centre, unit length.
        EXPECT_NEAR(b.dir.x, -p.x / 6.0f, 1e-5f);
        EXPECT_NEAR(b.dir.y, -p.y / 6.0f, 1e-5f);
        EXPECT_NEAR(b.dir.Length(), 1.0f, 1e-6f);
    }
}

TEST(BallSetUp, ColourTintsBodyAndTrailWithTheLevelColour) {
    BallsWorld w(LevelFile({{.colours = 4}}));
    for (ColorType t : {ColorType::TYPE_1, ColorType::TYPE_2, ColorType::TYPE_3, ColorType::TYPE_4,
                        ColorType::DEAD_ZONE}) {
        SCOPED_TRACE(EnumName(t));
        Ball& b = w.MakeBall(0, t, 6.0f, 10);
        const Color c = w.level().GetColorForType(t);
        EXPECT_EQ(b.CType, t);
        EXPECT_EQ(b.spr->color, c);
        EXPECT_EQ(b.trailRenderer->color, c.WithAlpha(Ball::TRAIL_COLOR_TRANSPARENCY));
    }
    EXPECT_EQ(w.level().GetColorForType(ColorType::DEAD_ZONE), w.gyro->deadZone);
}

TEST(BallSetUp, ColourBeyondTheLevelsSetShowsGreyWithOneLogLine) {
    BallsWorld w(TwoColourLevel());
    log::Capture capture;
    Ball& b = w.MakeBall(0, ColorType::TYPE_3, 6.0f, 10);
    EXPECT_EQ(b.CType, ColorType::TYPE_3);
    EXPECT_EQ(b.spr->color, NEUTRAL_GREY);
    EXPECT_EQ(b.trailRenderer->color, NEUTRAL_GREY.WithAlpha(Ball::TRAIL_COLOR_TRANSPARENCY));
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("TYPE_3"), std::string::npos);
}

TEST(BallSetUp, SizeSetsScaleByTheSquareRootAndRadiusFromTheBodySprite) {
    BallsWorld w(TwoColourLevel());
    struct Case {
        int size;
        float factor;
    };
    const Case cases[] = {{10, 1.0f}, {20, 1.4142135f}, {30, 1.7320508f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Ball& b = w.MakeBall(0, ColorType::TYPE_1, 6.0f, c.size);
        const float scale = b.scaleOfTen * c.factor;
        EXPECT_EQ(b.Size, c.size);
        EXPECT_NEAR(b.Object().LocalScale().x, scale, 1e-6f);
        EXPECT_NEAR(b.Object().LocalScale().y, scale, 1e-6f);
        EXPECT_NEAR(b.radius, b.spr->BoundsExtents().x * scale, 1e-6f);
    }
    // The art: a size-10 ball is about a tenth of the ring across.
    EXPECT_NEAR(w.MakeBall(0, ColorType::TYPE_1, 6.0f, 10).radius * 2.0f, 0.1f * 2.0f * w.gyro->radius, 0.03f);
}

TEST(BallSetUp, RadiusIsOneUntilASizeIsSet) {
    BallsWorld w(TwoColourLevel());
    Ball& b = *w.scene.Instantiate("Ball").GetComponent<Ball>();
    EXPECT_FLOAT_EQ(b.radius, 1.0f);
    EXPECT_EQ(b.powerUp, &PowerUp::none);
    EXPECT_TRUE(b.isFinalDestinationNotReached);
    EXPECT_EQ(b.dir, Vec3{});
}

TEST(BallSetUp, PowerUpSwitchesTheBodyPicture) {
    BallsWorld w(TwoColourLevel());
    Ball& b = w.MakeBall(0, ColorType::TYPE_1, 6.0f, 10);
    EXPECT_EQ(b.spr->sprite, b.normalBall);
    b.SetPowerUp(&PowerUp::health);
    EXPECT_EQ(b.spr->sprite, b.healthBall);
    EXPECT_NE(b.healthBall, b.normalBall);
    EXPECT_EQ(b.powerUp, &PowerUp::health);
    b.SetPowerUp(&PowerUp::none);
    EXPECT_EQ(b.spr->sprite, b.normalBall);
    b.SetPowerUp(nullptr);
    EXPECT_EQ(b.powerUp, &PowerUp::none);
}

// ---- random size and colour

// What SetRandomSize must give outside heal levels, replayed on a copy of the random source.
int ExpectedRandomSize(Random& r, bool withPowerUp) {
    const float v = r.Value();
    if (withPowerUp) return v > 0.5f ? 20 : 30;
    if (v > 0.4f) return 10;
    return r.Value() > 0.5f ? 20 : 30;
}

TEST(BallRandomSize, FollowsTheDrawsOutsideHealLevels) {
    BallsWorld w(TwoColourLevel());
    Ball& b = w.MakeBall(0, ColorType::TYPE_1, 6.0f, 10);
    for (bool withPowerUp : {false, true}) {
        SCOPED_TRACE(withPowerUp);
        b.SetPowerUp(withPowerUp ? &PowerUp::health : &PowerUp::none);
        w.scene.GetRandom().Seed(77);
        Random replay(77);
        std::map<int, int> counts;
        constexpr int N = 3000;
        for (int i = 0; i < N; ++i) {
            b.SetRandomSize();
            ASSERT_EQ(b.Size, ExpectedRandomSize(replay, withPowerUp)) << "ball " << i;
            ++counts[b.Size];
        }
        EXPECT_EQ(w.scene.GetRandom().Draws(), replay.Draws());
        if (withPowerUp) {
            // A health ball is never small outside heal levels.
            EXPECT_EQ(counts[10], 0);
            EXPECT_NEAR(counts[20], N / 2, N / 20);
            EXPECT_NEAR(counts[30], N / 2, N / 20);
        } else {
            EXPECT_NEAR(counts[10], N * 6 / 10, N / 25);
            EXPECT_NEAR(counts[20], N * 2 / 10, N / 25);
            EXPECT_NEAR(counts[30], N * 2 / 10, N / 25);
        }
    }
}

TEST(BallRandomSize, EveryBallIsSmallInHealLevelsWithoutADraw) {
    BallsWorld w(LevelFile({{.goal = "FILL_HEALTH"}}));
    Ball& b = w.MakeBall(0, ColorType::TYPE_1, 6.0f, 30);
    for (const PowerUp* p : {&PowerUp::none, &PowerUp::health}) {
        b.SetPowerUp(p);
        const auto draws = w.scene.GetRandom().Draws();
        for (int i = 0; i < 50; ++i) {
            b.SetRandomSize();
            EXPECT_EQ(b.Size, Ball::BALL_SIZE_SMALL);
        }
        EXPECT_EQ(w.scene.GetRandom().Draws(), draws);
    }
}

TEST(BallRandomColor, OnlyTheLevelsColoursEachAboutEquallyOften) {
    for (int colours : {1, 2, 3, 4}) {
        SCOPED_TRACE(colours);
        BallsWorld w(LevelFile({{.colours = colours}}));
        std::map<ColorType, int> counts;
        constexpr int N = 2000;
        for (int i = 0; i < N; ++i) ++counts[Ball::GetRandomColor()];
        EXPECT_EQ(static_cast<int>(counts.size()), colours);
        for (int k = 0; k < colours; ++k)
            EXPECT_NEAR(counts[static_cast<ColorType>(k)], N / colours, N / 20) << "TYPE_" << k + 1;
    }
}

TEST(BallRandomColor, AllColourTypesInAscendingOrder) {
    const auto& all = Ball::GetAllColorTpes();
    ASSERT_EQ(all.size(), 6u);
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(all[i]), i);
    EXPECT_EQ(&all, &Ball::GetAllColorTpes());
}

// ---- flight and contact

TEST(BallFlight, MovesStraightInAtTheControllersSpeedOnlyWhilePlaying) {
    BallsWorld w(TwoColourLevel());
    Ball& b = w.MakeBall(30, ColorType::TYPE_1, 6.0f, 10);
    w.Step(10);  // idle: stands still
    EXPECT_NEAR(b.Object().Position().Length(), 6.0f, 1e-5f);
    w.Play();
    w.Step(30);
    EXPECT_NEAR(b.Object().Position().Length(), 6.0f - 30 * FRAME * w.gm->BallSpeed, 1e-3f);
    EXPECT_NEAR(AngleOf(b.Object().Position()), 30.0f, 1e-3f);
    // The speed is read afresh every frame.
    const float before = b.Object().Position().Length();
    w.gm->BallSpeed = 6.0f;
    w.Step(10);
    EXPECT_NEAR(b.Object().Position().Length(), before - 10 * FRAME * 6.0f, 1e-3f);
}

TEST(BallContact, TouchesOnlyWhenStrictlyInsideTheContactDistance) {
    BallsWorld w(TwoColourLevel());
    w.Play();
    w.gm->BallSpeed = 0;  // every frame tests contact without moving
    Ball& b = w.MakeBall(0, ColorType::TYPE_1, 6.0f, 20);
    const float contact = 0.8f * b.radius + w.gyro->radius;
    b.SetAtAngle(0, contact);
    ASSERT_EQ(b.Object().Position().Length(), contact);
    w.Step(5);
    EXPECT_TRUE(b.isFinalDestinationNotReached);
    EXPECT_EQ(w.gm->Score, 0);
    EXPECT_EQ(w.audio.requests.size(), 0u);

    b.SetAtAngle(0, std::nextafter(contact, 0.0f));
    w.Step();
    EXPECT_FALSE(b.isFinalDestinationNotReached);
    EXPECT_EQ(w.gm->Score, 20);
    // Touched once: it neither moves nor tests again.
    const Vec3 at = b.Object().Position();
    w.gm->BallSpeed = 3;
    w.Step(5);
    EXPECT_EQ(b.Object().Position(), at);
    EXPECT_EQ(w.gm->Score, 20);
    EXPECT_EQ(w.Played("absorb"), 1);
}

TEST(BallContact, OwnColourAbsorbsWithScoreLabelAndSound) {
    BallsWorld w(TwoColourLevel());
    w.Play();
    w.gm->scoreMultiplier = 3;
    w.gm->scoreMultiplierProgress = 2;  // this absorption raises the multiplier to 4
    Ball& b = w.MakeBall(TYPE_1_FACING, ColorType::TYPE_1, 2.5f, 20);
    ASSERT_GT(StepUntilContact(w, b), 0);
    // The label shows the points AddScore adds: size x the multiplier read before the rise.
    EXPECT_EQ(w.gm->scoreMultiplier, 4);
    EXPECT_EQ(w.gm->Score, 60);
    EXPECT_EQ(w.Played("absorb"), 1);
    EXPECT_EQ(w.Played("hit"), 0);
    const auto labels = w.Labels();
    ASSERT_EQ(labels.size(), 1u);
    const Text* text = labels[0]->GetComponentInChildren<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "60");
    EXPECT_TRUE(text->bold);
    // The scene's label: a pale tint of the level colour, opaque, over a dark edge of the same digits.
    const Color level = w.level().GetColorForType(ColorType::TYPE_1);
    EXPECT_EQ(text->color, Lerp(level, Color{1, 1, 1, 1}, BallScoreFadeOut::LIGHT_FILL));
    const BallScoreFadeOut* label = labels[0]->GetComponent<BallScoreFadeOut>();
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(label->edge.empty());
    for (const Text* e : label->edge) {
        EXPECT_EQ(e->text, "60");
        EXPECT_LT(e->sortingOrder, text->sortingOrder);
        EXPECT_EQ(e->color.a, 1.0f);
        EXPECT_LT(e->color.r + e->color.g + e->color.b, 0.3f * (level.r + level.g + level.b));
    }
    const Vec3 expected = b.Object().Position() - b.dir * 0.2f;
    EXPECT_NEAR(labels[0]->Position().x, expected.x, 1e-5f);
    EXPECT_NEAR(labels[0]->Position().y, expected.y, 1e-5f);
    EXPECT_FLOAT_EQ(labels[0]->Rotation(), 0.0f);
    EXPECT_EQ(w.gyro->arcs[0]->hpoints, Arc::MAX_HEALTH);
}

TEST(BallContact, OtherColourHitsTheArcUnderTheProbeAndDissolves) {
    BallsWorld w(TwoColourLevel());
    w.Play();
    w.gm->scoreMultiplier = 3;
    Ball& b = w.MakeBall(TYPE_1_FACING, ColorType::TYPE_2, 2.5f, 30);
    ASSERT_GT(StepUntilContact(w, b), 0);
    EXPECT_EQ(w.gyro->arcs[0]->hpoints, Arc::MAX_HEALTH - 30);
    EXPECT_EQ(w.gyro->arcs[1]->hpoints, Arc::MAX_HEALTH);
    EXPECT_EQ(w.gm->scoreMultiplier, 2);
    EXPECT_EQ(w.gm->Score, 0);
    EXPECT_EQ(w.Played("hit"), 1);
    EXPECT_EQ(w.Played("absorb"), 0);
    EXPECT_TRUE(w.Labels().empty());
}

TEST(BallContact, ProbeOffEveryArcCountsAsAMissOfUnknownColour) {
    // Only segment 0 (the top) belongs to an arc; a ball from below finds nothing there.
    BallsWorld w(LevelFile({{.colours = 1, .arcs = R"({"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0]})"}}));
    w.Play();
    w.gm->scoreMultiplier = 3;
    Ball& b = w.MakeBall(180, ColorType::TYPE_1, 2.5f, 10);
    log::Capture capture;
    ASSERT_GT(StepUntilContact(w, b), 0);
    EXPECT_TRUE(capture.Contains("no arc for type: UNKNOWN"));
    EXPECT_EQ(w.gm->scoreMultiplier, 2);
    EXPECT_EQ(w.gyro->arcs[0]->hpoints, Arc::MAX_HEALTH);
    EXPECT_EQ(w.Played("hit"), 1);
}

// Whatever the frame rate, a ball meets the ring where it would at 60 frames a second: contact is
// tested along the way, not only where a long frame leaves the ball (by then deep in the band or in
// the ring's hole, where its probe finds no colour). 200 balls a case, at the fastest speed of the
// level file, each aimed somewhere on a segment of its own arc and started at its own distance, so
// every case meets the ring at every point of a frame's step.
TEST(BallContact, AnyFrameRateCatchesABallOnItsOwnArc) {
    constexpr int BALLS = 200;
    constexpr float SPEED = 4.0f;  // the level file's fastest
    const float frameTimes[] = {1.0f / 60.0f, 0.05f, 0.1f, 1.0f / 3.0f};
    for (const int size : {Ball::BALL_SIZE_SMALL, Ball::BALL_SIZE_MEDIUM, Ball::BALL_SIZE_LARGE}) {
        std::vector<Vec3> touchedAtSixty;
        for (const float dt : frameTimes) {
            SCOPED_TRACE("size " + std::to_string(size) + ", frames of " + std::to_string(dt) + " s");
            BallsWorld w(TwoColourLevel());
            w.Play();
            w.NoPowerUps();
            std::vector<Ball*> balls;
            for (int i = 0; i < BALLS; ++i) {
                const ColorType own = i % 2 ? ColorType::TYPE_2 : ColorType::TYPE_1;
                // Segment k of the arc, up to 10 degrees either side of its middle (clear of the gaps).
                const int segment = (own == ColorType::TYPE_1 ? 0 : 6) + (i / 2) % 6;
                const float angle = 30.0f * segment + 20.0f * (std::fmod(i * 0.618034f, 1.0f) - 0.5f);
                const float distance = Ball::DEFAULT_START_DISTANCE + std::fmod(i * 0.0137f, 1.4f);
                balls.push_back(&w.MakeBall(angle, own, distance, size));
            }
            std::vector<Vec3> touchedAt(BALLS);
            std::vector<bool> seen(BALLS, false);
            for (int frame = 0; frame < 2000 && w.Played("absorb") + w.Played("hit") < BALLS; ++frame) {
                w.gm->BallSpeed = SPEED;  // scoring raises it; every case flies at the same speed
                w.Step(1, dt);
                for (int i = 0; i < BALLS; ++i)
                    if (!seen[i] && !balls[i]->isFinalDestinationNotReached) {
                        seen[i] = true;
                        touchedAt[i] = balls[i]->Object().Position();
                    }
            }
            EXPECT_EQ(w.Played("absorb"), BALLS);
            EXPECT_EQ(w.Played("hit"), 0);
            EXPECT_FALSE(w.gm->isGameOver);
            // And at the same place as at 60 frames a second, but for rounding.
            if (touchedAtSixty.empty()) {
                touchedAtSixty = touchedAt;
            } else {
                float worst = 0;
                for (int i = 0; i < BALLS; ++i) worst = std::max(worst, (touchedAt[i] - touchedAtSixty[i]).Length());
                EXPECT_LT(worst, 1e-3f);
            }
        }
    }
}

TEST(BallContact, HealthBallHealsBeforeItScoresSoTheHealCompletesAHealLevel) {
    BallsWorld w(LevelFile({{.colours = 1, .goal = "FILL_HEALTH"}}));
    w.Play();
    Arc& arc = *w.gyro->arcs[0];
    arc.Heal(90 - arc.hpoints);  // a heal level starts low; at 90 one size-10 heal fills the ring
    ASSERT_EQ(arc.hpoints, 90);
    Ball& b = w.MakeBall(0, ColorType::TYPE_1, 2.5f, 10);
    ASSERT_EQ(b.powerUp, &PowerUp::health);  // every ball of a heal level carries one
    // The frame of the absorption (its score) is the frame the level completes.
    for (int i = 0; i < 600 && w.gm->Score == 0; ++i) w.Step();
    ASSERT_EQ(w.gm->Score, 10);
    EXPECT_TRUE(w.gm->isGameOver);
    EXPECT_FALSE(w.gm->isPlaying);
    EXPECT_EQ(arc.hpoints, Arc::MAX_HEALTH);
    EXPECT_EQ(w.Played("level complete"), 1);
}

TEST(BallContact, HealthBallOnAnotherColourHealsNothing) {
    BallsWorld w(TwoColourLevel());
    w.Play();
    Ball& b = w.MakeBall(TYPE_2_FACING, ColorType::TYPE_1, 2.5f, 20);
    b.SetPowerUp(&PowerUp::health);
    w.gyro->arcs[0]->Hit(50);
    ASSERT_GT(StepUntilContact(w, b), 0);
    EXPECT_EQ(w.gyro->arcs[0]->hpoints, 50);
    EXPECT_EQ(w.gyro->arcs[1]->hpoints, Arc::MAX_HEALTH - 20);
}

// ---- animations

TEST(BallAnimation, AbsorbShrinksIntoTheRingThenFadesTheTrailThenRemovesTheBall) {
    BallsWorld w(TwoColourLevel());
    w.Play();
    Ball& b = w.MakeBall(TYPE_1_FACING, ColorType::TYPE_1, 2.5f, 10);
    ASSERT_GT(StepUntilContact(w, b), 0);
    const float sunk = w.gyro->radius - 0.2f * b.radius;  // where body and trail end up
    GameObject& body = b.spr->Object();
    EXPECT_NEAR(b.trailRenderer->Object().Position().Length(), sunk, 1e-4f);  // moved at once
    EXPECT_FLOAT_EQ(BodyScale(b), 1.0f);

    w.Step(9);  // 0.15 s: half the time, three quarters of the way (ease out)
    EXPECT_NEAR(BodyScale(b), 0.25f, 0.03f);
    w.Step(8);  // 0.283 s
    EXPECT_GT(BodyScale(b), 0.0f);
    w.Step(2);  // 0.317 s
    EXPECT_EQ(BodyScale(b), 0.0f);
    EXPECT_NEAR(body.Position().Length(), sunk, 1e-4f);
    EXPECT_NEAR(AngleOf(body.Position()), TYPE_1_FACING, 1e-2f);
    w.Step(16);  // 0.583 s: the trail has not started fading
    EXPECT_FLOAT_EQ(b.trailRenderer->color.a, Ball::TRAIL_COLOR_TRANSPARENCY);
    w.Step(2);  // 0.617 s
    EXPECT_LT(b.trailRenderer->color.a, Ball::TRAIL_COLOR_TRANSPARENCY);
    w.Step(22);  // 0.983 s
    ASSERT_EQ(w.Balls().size(), 1u);
    EXPECT_GT(b.trailRenderer->color.a, 0.0f);
    w.Step(2);  // 1.017 s
    EXPECT_TRUE(w.Balls().empty());
}

TEST(BallAnimation, DissolveGrowsAndFadesTheBodyAndRemovesTheBallAfterPointThreeSeconds) {
    BallsWorld w(TwoColourLevel());
    w.Play();
    Ball& b = w.MakeBall(TYPE_1_FACING, ColorType::TYPE_2, 2.5f, 10);
    ASSERT_GT(StepUntilContact(w, b), 0);
    const Vec3 at = b.spr->Object().Position();
    w.Step(11);  // 0.183 s
    EXPECT_GT(b.trailRenderer->color.a, 0.0f);
    EXPECT_GT(b.spr->color.a, 0.0f);
    w.Step(2);  // 0.217 s
    EXPECT_EQ(b.trailRenderer->color.a, 0.0f);
    w.Step(4);  // 0.283 s
    ASSERT_EQ(w.Balls().size(), 1u);
    EXPECT_GT(BodyScale(b), 1.8f);
    EXPECT_LT(BodyScale(b), 2.0f);
    EXPECT_EQ(b.spr->Object().Position(), at);  // it dissolves where it touched
    w.Step(2);  // 0.317 s
    EXPECT_TRUE(w.Balls().empty());
}

// Both looks fade the same way: the edge-less label (the level colour at 0.6, as a bare label shows it)
// and the scene's, whose edge fades with its text.
TEST(BallScoreLabel, StaysThenFadesThenRemovesItself) {
    for (const bool withEdge : {true, false}) {
        SCOPED_TRACE(withEdge ? "the scene's label, with its edge" : "a label without an edge");
        BallsWorld w(TwoColourLevel());
        w.Play();
        std::vector<const Text*> texts;
        float full = 1;
        if (withEdge) {
            Ball& b = w.MakeBall(TYPE_1_FACING, ColorType::TYPE_1, 2.5f, 10);
            ASSERT_GT(StepUntilContact(w, b), 0);
            ASSERT_EQ(w.Labels().size(), 1u);
            const BallScoreFadeOut& label = *w.Labels()[0]->GetComponent<BallScoreFadeOut>();
            texts.push_back(label.scoreText);
            texts.insert(texts.end(), label.edge.begin(), label.edge.end());
        } else {
            GameObject& o = w.scene.CreateObject("BareLabel");
            Text& t = o.AddComponent<Text>();
            BallScoreFadeOut& label = o.AddComponent<BallScoreFadeOut>();
            label.scoreText = &t;
            w.scene.AwakePending();
            label.ShowScore(10, ColorType::TYPE_1);
            EXPECT_EQ(t.color, w.level().GetColorForType(ColorType::TYPE_1).WithAlpha(0.6f));
            texts.push_back(&t);
            full = 0.6f;
        }
        w.Step(23);  // 0.383 s
        for (const Text* t : texts) EXPECT_FLOAT_EQ(t->color.a, full);
        w.Step(13);  // 0.6 s: half the fade, three quarters of the way (ease out)
        for (const Text* t : texts) EXPECT_NEAR(t->color.a, full * 0.25f, 0.02f);
        w.Step(11);  // 0.783 s
        EXPECT_EQ(w.scene.Find(withEdge ? "BallScore" : "BareLabel") != nullptr, true);
        w.Step(2);  // 0.817 s
        EXPECT_EQ(w.scene.Find(withEdge ? "BallScore" : "BareLabel"), nullptr);
    }
}

// ---- the end of a game

TEST(BallGameEnd, TheBallThatCompletesTheLevelIsRemovedInTheSameFrame) {
    BallsWorld w(TwoColourLevel({.goalScore = 10}));
    w.Play();
    w.MakeBall(TYPE_1_FACING, ColorType::TYPE_1, 2.5f, 10);
    int frames = 0;
    while (!w.gm->isGameOver && frames < 600) {
        ASSERT_EQ(w.Balls().size(), 1u) << "still flying before the deciding frame";
        w.Step();
        ++frames;
    }
    ASSERT_TRUE(w.gm->isGameOver);
    EXPECT_TRUE(w.Balls().empty());
    EXPECT_EQ(w.gm->Score, 10);
    EXPECT_EQ(w.Played("absorb"), 1);
    EXPECT_EQ(w.Played("level complete"), 1);
    ASSERT_EQ(w.Labels().size(), 1u);
    EXPECT_EQ(w.Labels()[0]->GetComponentInChildren<Text>()->text, "10");
}

TEST(BallGameEnd, TheBallThatKillsTheRingIsRemovedInTheSameFrame) {
    BallsWorld w(TwoColourLevel());
    w.Play();
    Arc& arc = *w.gyro->arcs[0];
    arc.Hit(arc.hpoints - 10);
    w.MakeBall(TYPE_1_FACING, ColorType::TYPE_2, 2.5f, 10);
    int frames = 0;
    while (!w.gm->isGameOver && frames < 600) {
        ASSERT_EQ(w.Balls().size(), 1u);
        w.Step();
        ++frames;
    }
    ASSERT_TRUE(w.gm->isGameOver);
    EXPECT_TRUE(w.Balls().empty());
    EXPECT_EQ(arc.hpoints, 0);
    EXPECT_EQ(w.Played("hit"), 1);
    EXPECT_EQ(w.Played("game over"), 1);
}

TEST(BallGameEnd, GameOverRemovesFlyingAndAnimatingBallsButNotTheLabels) {
    BallsWorld w(TwoColourLevel());
    w.Play();
    Ball& absorbing = w.MakeBall(TYPE_1_FACING, ColorType::TYPE_1, 2.5f, 10);
    Ball& dissolving = w.MakeBall(TYPE_2_FACING, ColorType::TYPE_1, 2.5f, 10);
    w.MakeBall(0, ColorType::TYPE_1, 6.0f, 10);
    ASSERT_GT(StepUntilContact(w, absorbing), 0);
    ASSERT_FALSE(dissolving.isFinalDestinationNotReached);
    w.Step(3);
    ASSERT_EQ(w.Balls().size(), 3u);
    const std::size_t tweens = w.scene.Tweens().ActiveCount();
    ASSERT_GE(tweens, 3u);  // two ball animations and the label, perhaps others of the scene

    w.gm->isPlaying = false;
    w.gm->isGameOver = true;
    w.Step();
    EXPECT_TRUE(w.Balls().empty());
    EXPECT_EQ(w.Labels().size(), 1u);
    EXPECT_EQ(w.scene.Tweens().ActiveCount(), tweens - 2);  // the balls' animations went with them
    w.Step(60);  // the dropped animations never call back into removed balls
    EXPECT_TRUE(w.Labels().empty());
}

TEST(BallGameEnd, PauseFreezesFlyingBallsWhileAnimationsRunOn) {
    BallsWorld w(TwoColourLevel());
    w.Play();
    Ball& absorbing = w.MakeBall(TYPE_1_FACING, ColorType::TYPE_1, 2.5f, 10);
    Ball& flying = w.MakeBall(0, ColorType::TYPE_1, 6.0f, 10);
    ASSERT_GT(StepUntilContact(w, absorbing), 0);
    w.gm->PauseGame();
    const Vec3 at = flying.Object().Position();
    const float scale = BodyScale(absorbing);
    w.Step(10);
    EXPECT_EQ(flying.Object().Position(), at);
    EXPECT_LT(BodyScale(absorbing), scale);
    w.Step(60);
    EXPECT_EQ(w.Balls().size(), 1u);  // the absorbed ball finished and went; the paused one waits
    EXPECT_EQ(flying.Object().Position(), at);
    EXPECT_TRUE(flying.isFinalDestinationNotReached);
}

}  // namespace
}  // namespace cr::balls_test
