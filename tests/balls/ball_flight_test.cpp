// The balls' flight in one loop: it keeps creation order among the scene's Updates, and balls left
// after others are removed fly on from exactly where they were.

#include <gtest/gtest.h>

#include <vector>

#include "balls/ball.h"
#include "balls/ball_flight.h"
#include "balls_world.h"

namespace cr::balls_test {
namespace {

std::string EndlessTwoColours() { return LevelFile({LevelRecipe{}}); }

// Where a ball is one 1/60 s frame of flight later, worked out the way the flight works it out.
Vec3 OneFrameOn(Vec3 p, Vec3 dir, float speed) { return p + dir * FRAME * speed; }

// Notes where two balls are when its Update runs.
class Watcher : public Component {
public:
    const Ball* first = nullptr;
    const Ball* second = nullptr;
    Vec3 firstSeen, secondSeen;
    void Update() override {
        firstSeen = first->Object().Position();
        secondSeen = second->Object().Position();
    }
};

TEST(BallFlightOrder, AnUpdateMadeBetweenTwoBallsSeesTheFirstMovedAndTheSecondNotYet) {
    BallsWorld w(EndlessTwoColours());
    w.NoPowerUps();
    w.emitter->SetEnabled(false);
    w.Play();
    Ball& first = w.MakeBall(30, ColorType::TYPE_1, 6.0f, 10);
    Watcher& watcher = w.scene.CreateObject("Watcher").AddComponent<Watcher>();
    Ball& second = w.MakeBall(200, ColorType::TYPE_2, 6.0f, 10);
    watcher.first = &first;
    watcher.second = &second;
    w.scene.AwakePending();
    w.Step();  // everything starts
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const Vec3 secondBefore = second.Object().Position();
        w.Step();
        EXPECT_EQ(watcher.firstSeen, first.Object().Position()) << "the first ball flew before the watcher";
        EXPECT_EQ(watcher.secondSeen, secondBefore) << "the second ball flies after it";
        EXPECT_NE(second.Object().Position(), secondBefore);
    }
}

TEST(BallFlightSlots, BallsLeftAfterRemovalsFlyOnFromWhereTheyWere) {
    BallsWorld w(EndlessTwoColours());
    w.NoPowerUps();
    w.emitter->SetEnabled(false);
    w.Play();
    BallFlight& flight = BallFlight::Of(w.scene);
    const std::uint32_t before = flight.Count();
    std::vector<Ball*> balls;
    for (int i = 0; i < 40; ++i)
        balls.push_back(&w.MakeBall(static_cast<float>(i * 37 % 360), i % 2 ? ColorType::TYPE_2 : ColorType::TYPE_1,
                                    6.0f + 0.05f * static_cast<float>(i), 10));
    EXPECT_EQ(flight.Count(), before + 40);
    w.Step(2);

    // Three of every four go at once, enough for the flight to close the gaps they leave.
    std::vector<Ball*> kept;
    for (std::size_t i = 0; i < balls.size(); ++i) {
        if (i % 4 == 0) {
            kept.push_back(balls[i]);
        } else {
            w.scene.Destroy(balls[i]->Object());
        }
    }
    w.Step();
    EXPECT_EQ(flight.Count(), before + kept.size());
    for (int frame = 0; frame < 5; ++frame) {
        std::vector<Vec3> expected;
        for (const Ball* b : kept) expected.push_back(OneFrameOn(b->Object().Position(), b->dir, w.gm->BallSpeed));
        w.Step();
        for (std::size_t k = 0; k < kept.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", ball " << k);
            EXPECT_EQ(kept[k]->Object().Position(), expected[k]);
            EXPECT_TRUE(kept[k]->isFinalDestinationNotReached);
        }
    }
}

}  // namespace
}  // namespace cr::balls_test
