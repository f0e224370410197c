// The ring built from a level: arcs, tints, health and its display, hits and heals, skulls, and the
// colour under a point.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "ring/arc.h"
#include "ring_fixture.h"

namespace cr {
namespace {

using testing_ring::AtAngle;

// One arc of a level as its JSON will state it. Nothing is checked here, so a test can list a
// segment twice, leave the list empty or name an index such as 12 or -1 that the ring does not
// have.
struct ArcEntry {
    std::string type;
    std::vector<int> segments;
};

// Writes a level as JSON text, arcs in the order given; the ring's arcs keep that order, so tests
// can index gyro->arcs by position in the list. The goal score of 500 is written for any goal
// type.
std::string LevelText(const std::vector<ArcEntry>& arcs, const std::string& goal = "REACH_SCORE",
                      const std::vector<int>& colors = {0, 1, 2, 3}) {
    nlohmann::json d = {{"GOAL_TYPE", goal}, {"GOAL_SCORE", 500}, {"COLOR_SET", colors}};
    // Made an array before the loop so that a level without arcs still has an empty list rather
    // than no ARCS key at all.
    d["ARCS"] = nlohmann::json::array();
    for (const ArcEntry& a : arcs) d["ARCS"].push_back({{"COLOR_TYPE", a.type}, {"SUB_ARCS", a.segments}});
    return d.dump();
}

// Three coloured arcs of four segments each.
const std::vector<ArcEntry> THREE_ARCS{{"TYPE_1", {0, 1, 2, 3}}, {"TYPE_2", {4, 5, 6, 7}}, {"TYPE_3", {8, 9, 10, 11}}};

// The middle of segment k's band, as the ring is turned now.
Vec3 OnSegment(const Gyro& g, int k) { return AtAngle(g.rotator->Rotation() + 30.0f * static_cast<float>(k), 1.25f); }

// Tests either call StartWith with a level, or call Create once and then UseLevel, RecreateGyro
// and NewGame per case, so that one ring serves a whole table of levels.
class GyroTest : public testing_ring::RingFixture {};

TEST_F(GyroTest, FirstFrameMeasuresBuildsAndResets) {
    StartWith(LevelText(THREE_ARCS));
    EXPECT_FLOAT_EQ(gyro->radius, 1.5f);
    ASSERT_EQ(gyro->arcs.size(), 3u);
    EXPECT_EQ(Health(), (std::vector<int>{100, 100, 100}));
    EXPECT_TRUE(gyro->IsAlive());
    EXPECT_EQ(gyro->GetHealth(), 100);
    EXPECT_TRUE(gyro->IsHealtAtMax());
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        // The type's numeric value doubles as its index into availableColors. Segment 6 gives 6 /
        // 4 = 1, which is TYPE_2 and colour 1.
        EXPECT_EQ(Segment(k).CType, static_cast<ColorType>(k / 4));
        EXPECT_EQ(Tint(k), gyro->availableColors[static_cast<std::size_t>(k / 4)]);
        EXPECT_FLOAT_EQ(InnerRadius(k), 0.5f);
    }
    // Compares addresses: the arc must refer to the ring's own segment, not a copy. The second arc
    // lists 4, 5, 6, 7, so its entry 2 is segment 6.
    EXPECT_EQ(gyro->arcs[1]->arcs[2], &Segment(6)) << "arc segments in the level's order, from the ring's list";
}

TEST_F(GyroTest, RadiusFollowsTheRingsScale) {
    // Scaled before StartWith because the radius is measured in the first frame: 1.5 * 2 = 3.
    ringObject->SetLocalScale({2, 2, 1});
    StartWith(LevelText(THREE_ARCS));
    EXPECT_FLOAT_EQ(gyro->radius, 3.0f);
}

TEST_F(GyroTest, HitsAndHealsStayWithinZeroAndFullHealth) {
    struct Step {
        bool hit;
        ColorType type;
        int points;
    };
    struct Case {
        const char* name;
        std::vector<ArcEntry> arcs;
        std::vector<Step> steps;
        std::vector<int> health;
        bool alive;
    };
    // Health starts at 100 per arc and is clamped after every step. In the first case 100 - 60 =
    // 40, and the next 60 stops at 0, not -20. In the fifth, TYPE_2 falls to 5 and the dead zone's
    // 7 takes it to 0, while TYPE_1 ends at 93; one coloured arc at 0 is enough to end the game.
    const Case cases[] = {
        {"hit larger than the health stops at 0 and kills the ring", THREE_ARCS,
         {{true, ColorType::TYPE_1, 60}, {true, ColorType::TYPE_1, 60}}, {0, 100, 100}, false},
        {"heal past full stops at 100", THREE_ARCS,
         {{true, ColorType::TYPE_2, 30}, {false, ColorType::TYPE_2, 50}}, {100, 100, 100}, true},
        {"partial heal", THREE_ARCS, {{true, ColorType::TYPE_3, 30}, {false, ColorType::TYPE_3, 20}}, {100, 100, 90}, true},
        {"dead zone damages every coloured arc, not itself",
         {{"TYPE_1", {0, 1}}, {"DEAD_ZONE", {2, 3}}, {"TYPE_2", {4, 5}}},
         {{true, ColorType::DEAD_ZONE, 7}}, {93, 100, 93}, true},
        {"dead zone hits can end the game",
         {{"TYPE_1", {0, 1}}, {"DEAD_ZONE", {2, 3}}, {"TYPE_2", {4, 5}}},
         {{true, ColorType::TYPE_2, 95}, {true, ColorType::DEAD_ZONE, 7}}, {93, 100, 0}, false},
        {"first arc of the type takes the hit", {{"TYPE_1", {0}}, {"TYPE_1", {1}}},
         {{true, ColorType::TYPE_1, 10}}, {90, 100}, true},
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseLevel(LevelText(c.arcs));
        // Order matters: the level must be in place before the rebuild reads it, and NewGame must
        // come last because rebuilt arcs hold 0 health until then.
        gyro->RecreateGyro();
        gyro->NewGame();
        for (const Step& s : c.steps) {
            if (s.hit)
                gyro->Hit(s.type, s.points);
            else
                gyro->Heal(s.type, s.points);
        }
        EXPECT_EQ(Health(), c.health);
        EXPECT_EQ(gyro->IsAlive(), c.alive);
    }
}

TEST_F(GyroTest, DisplayShowsTheArcsHealth) {
    StartWith(LevelText(THREE_ARCS));
    // Leaves 60 of 100, so the inner edge lies 0.6 of the way from min to max: 1/3 + 1/6 * 0.6 =
    // 0.433.
    gyro->Hit(ColorType::TYPE_2, 40);
    const Life& life = *Segment(4).life;
    // The generated ring shows zero health at its inner edge: min = 1/3, max = 0.5.
    for (int k : {4, 5, 6, 7}) EXPECT_FLOAT_EQ(InnerRadius(k), life.min + (life.max - life.min) * 0.6f);
    for (int k : {0, 8}) EXPECT_FLOAT_EQ(InnerRadius(k), 0.5f);
    // Larger than the 60 left, so health stops at 0 and the edge rests exactly on min instead of
    // going below it.
    gyro->Hit(ColorType::TYPE_2, 100);
    EXPECT_FLOAT_EQ(InnerRadius(5), life.min);
    for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(OuterRadius(k), 0.51f) << "set once at creation, never changed";
}

TEST_F(GyroTest, HealthIsTheIntegerMeanOverColouredArcs) {
    struct Case {
        const char* name;
        std::vector<ArcEntry> arcs;
        std::vector<int> damage;  // per arc, in arc order
        int health;
        bool atMax;
    };
    const std::vector<ArcEntry> withDeadZone{{"TYPE_1", {0, 1}}, {"TYPE_2", {2, 3}}, {"DEAD_ZONE", {4, 5}}};
    // The mean is cut down to an integer: 299 / 3 gives 99 and 200 / 3 gives 66. With the dead
    // zone, (100 + 40) / 2 = 70; counting its own 100 as well would give 80.
    const Case cases[] = {
        {"100, 95, 90", THREE_ARCS, {0, 5, 10}, 95, false},
        {"100, 100, 99 rounds down", THREE_ARCS, {0, 0, 1}, 99, false},
        {"all full", THREE_ARCS, {0, 0, 0}, 100, true},
        {"dead zone ignored: 100, 40 + dead zone", withDeadZone, {0, 60, 0}, 70, false},
        {"one arc dead", THREE_ARCS, {100, 0, 0}, 66, false},
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseLevel(LevelText(c.arcs));
        gyro->RecreateGyro();
        gyro->NewGame();
        // Damages the arcs directly instead of through Gyro::Hit, which chooses by type and would
        // spread a dead zone hit over the coloured arcs.
        for (std::size_t i = 0; i < c.damage.size(); ++i)
            if (c.damage[i] > 0) gyro->arcs[i]->Hit(c.damage[i]);
        EXPECT_EQ(gyro->GetHealth(), c.health);
        EXPECT_EQ(gyro->IsHealtAtMax(), c.atMax);
    }
}

TEST_F(GyroTest, RingWithoutColouredArcsCountsAsWhole) {
    // The mean over no arcs has no value; the ring takes 100 so it agrees with IsAlive (nothing can be
    // hurt) and a heal-the-ring level of dead zones only can still be completed.
    Create();
    // Two ways to have no coloured arc: a dead zone alone, and an empty level. The hit below finds
    // nothing to damage in the first and no arc of its type in the second.
    for (const auto& arcs : {std::vector<ArcEntry>{{"DEAD_ZONE", {0, 1, 2}}}, std::vector<ArcEntry>{}}) {
        UseLevel(LevelText(arcs, "FILL_HEALTH"));
        gyro->RecreateGyro();
        gyro->NewGame();
        EXPECT_EQ(gyro->GetHealth(), 100);
        EXPECT_TRUE(gyro->IsHealtAtMax());
        EXPECT_TRUE(gyro->IsAlive());
        gyro->Hit(ColorType::DEAD_ZONE, 50);
        EXPECT_TRUE(gyro->IsAlive());
        EXPECT_TRUE(manager.level->IsLevelCompleted());
    }
}

TEST_F(GyroTest, FillHealthLevelsStartAtTen) {
    // The display's own defaults: 0.14 at zero health, 0.5 at full.
    std::vector<Life*> lives;
    ringObject->GetComponentsInChildren(lives);
    ASSERT_EQ(lives.size(), 12u);
    // A freshly built Life supplies the default min and max, which replace the generated ring's
    // own values.
    const Life defaults;
    // Must happen before the game starts, since the start writes the inner edge from these bounds.
    // At 10 health that is 0.14 + 0.36 * 0.1 = 0.176.
    for (Life* l : lives) {
        l->min = defaults.min;
        l->max = defaults.max;
    }
    StartWith(LevelText(THREE_ARCS, "FILL_HEALTH"));
    EXPECT_EQ(Health(), (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(gyro->GetHealth(), 10);
    for (int k = 0; k < 12; ++k) {
        EXPECT_FLOAT_EQ(InnerRadius(k), 0.176f);
        EXPECT_FLOAT_EQ(OuterRadius(k), 0.51f);
    }
    // Takes the last 10 points, so the edge falls to min. The heal of 100 that follows brings it
    // from 0 straight to full.
    gyro->Hit(ColorType::TYPE_1, 10);
    EXPECT_FLOAT_EQ(InnerRadius(0), 0.14f);
    gyro->Heal(ColorType::TYPE_1, 100);
    EXPECT_FLOAT_EQ(InnerRadius(0), 0.5f);
}

TEST_F(GyroTest, TypeWithoutArcIsLoggedAndChangesNothing) {
    StartWith(LevelText(THREE_ARCS));
    // Starts one arc at 80 so that a heal reaching it by mistake would show; with all arcs full,
    // the clamp at 100 would hide it.
    gyro->Hit(ColorType::TYPE_1, 20);
    struct Case {
        bool hit;
        ColorType type;
        const char* line;
    };
    const Case cases[] = {
        {true, ColorType::UNKNOWN, "no arc for type: UNKNOWN"},
        {false, ColorType::UNKNOWN, "no arc for type: UNKNOWN"},
        {true, ColorType::TYPE_4, "no arc for type: TYPE_4"},
        {false, ColorType::DEAD_ZONE, "no arc for type: DEAD_ZONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new capture per case, so the list must hold exactly the one line this call logs.
        log::Capture capture;
        if (c.hit)
            gyro->Hit(c.type, 5);
        else
            gyro->Heal(c.type, 5);
        EXPECT_EQ(capture.lines, (std::vector<std::string>{c.line}));
        EXPECT_EQ(Health(), (std::vector<int>{80, 100, 100}));
    }
}

TEST_F(GyroTest, FirstArcWinsTheQueryWhileTheLaterOneTints) {
    // Segment 1 belongs to both arcs. The position query takes the first arc in level order that
    // contains the point, while setting up the arcs overwrites the segment's tint and CType, so
    // the last arc wins those. The query therefore cannot be replaced by reading CType.
    StartWith(LevelText({{"TYPE_1", {0, 1}}, {"TYPE_2", {1, 2}}}));
    EXPECT_EQ(gyro->GetColorTypeAtPosition(OnSegment(*gyro, 1)), ColorType::TYPE_1);
    EXPECT_EQ(Tint(1), gyro->availableColors[1]);
    EXPECT_EQ(Segment(1).CType, ColorType::TYPE_2);
    EXPECT_EQ(gyro->GetColorTypeAtPosition(OnSegment(*gyro, 2)), ColorType::TYPE_2);
    EXPECT_EQ(gyro->GetColorTypeAtPosition(OnSegment(*gyro, 0)), ColorType::TYPE_1);
}

TEST_F(GyroTest, UnlistedSegmentKeepsItsLookButIsNotPartOfTheRing) {
    StartWith(LevelText({{"TYPE_1", {0}}, {"TYPE_2", {5}}}));
    UseLevel(LevelText({{"TYPE_3", {0}}}));
    gyro->RecreateGyro();
    gyro->NewGame();
    // The second level does not list segment 5, and rebuilding leaves such a segment's tint and
    // CType as they were. The query goes by the current arcs, so it answers UNKNOWN there.
    EXPECT_EQ(Tint(5), gyro->availableColors[1]);
    EXPECT_EQ(Segment(5).CType, ColorType::TYPE_2);
    EXPECT_EQ(gyro->GetColorTypeAtPosition(OnSegment(*gyro, 5)), ColorType::UNKNOWN);
    EXPECT_EQ(gyro->GetColorTypeAtPosition(OnSegment(*gyro, 0)), ColorType::TYPE_3);
}

TEST_F(GyroTest, DeadZoneShowsTheRingsDeadZoneColour) {
    StartWith(LevelText({{"TYPE_1", {0, 1}}, {"DEAD_ZONE", {2, 3}}}));
    // The dead zone's tint is a field of the ring itself, not an entry of the level's colour set.
    EXPECT_EQ(Tint(2), gyro->deadZone);
    EXPECT_EQ(gyro->GetColorTypeAtPosition(OnSegment(*gyro, 3)), ColorType::DEAD_ZONE);
}

TEST_F(GyroTest, TypeBeyondTheColourSetIsTintedGrey) {
    // Opened before StartWith because the tinting, and so the logging, happens during the build.
    log::Capture capture;
    // With two colours the valid indices are 0 and 1, and TYPE_3 needs index 2. Its two segments
    // account for the two log entries expected below.
    StartWith(LevelText({{"TYPE_1", {0}}, {"TYPE_3", {1, 2}}}, "REACH_SCORE", {0, 1}));
    EXPECT_EQ(Tint(0), gyro->availableColors[0]);
    EXPECT_EQ(Tint(1), SubArc::NEUTRAL_GREY);
    EXPECT_EQ(Tint(2), SubArc::NEUTRAL_GREY);
    EXPECT_EQ(capture.Count("TYPE_3"), 2);
    // The arc still plays.
    EXPECT_EQ(gyro->GetColorTypeAtPosition(OnSegment(*gyro, 2)), ColorType::TYPE_3);
}

TEST_F(GyroTest, NewArcsHaveNoHealthUntilTheNextGame) {
    StartWith(LevelText(THREE_ARCS));
    gyro->Hit(ColorType::TYPE_1, 30);
    UseLevel(LevelText({{"TYPE_1", {0, 1, 2, 3, 4, 5}}, {"TYPE_2", {6, 7, 8, 9, 10, 11}}}));
    gyro->RecreateGyro();
    // The rebuild made new arcs with 0 health, so the ring counts as dead in the time between
    // RecreateGyro and NewGame.
    EXPECT_FALSE(gyro->IsAlive());
    EXPECT_EQ(gyro->GetHealth(), 0);
    // The hit left 70, so the edge still stands at 1/3 + 1/6 * 0.7 = 0.45 although the new arc's
    // health is 0.
    EXPECT_FLOAT_EQ(InnerRadius(0), Segment(0).life->min + Segment(0).life->maxLife * 0.7f)
        << "displays keep their last values until the next game";
    gyro->NewGame();
    EXPECT_TRUE(gyro->IsAlive());
    EXPECT_EQ(gyro->GetHealth(), 100);
    EXPECT_FLOAT_EQ(InnerRadius(0), 0.5f);
}

TEST_F(GyroTest, SkullSitsAtTheMiddleOfItsDeadZoneAndTurnsWithTheRing) {
    struct Case {
        std::vector<int> segments;
        float angle;
    };
    // Segments lie 30 degrees apart and the skull takes the middle of the run, also across the 11
    // to 0 seam. For 10, 11, 0 the angles are 300, 330 and 360, giving 330; a plain mean with 0
    // for the last would give 210, on the wrong side.
    const Case cases[] = {{{10, 11, 0}, 330}, {{0, 1, 2}, 30}, {{11, 0}, 345}, {{3}, 90}, {{6, 7}, 195}};
    Create();
    gyro->rotator->SetLocalRotation(40);  // the ring is turned when the level changes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        UseLevel(LevelText({{"TYPE_1", {4, 5}}, {"DEAD_ZONE", c.segments}}));
        gyro->RecreateGyro();
        ASSERT_EQ(gyro->skulls.size(), 1u);
        GameObject& skull = *gyro->skulls[0];
        EXPECT_EQ(skull.Parent(), gyro->rotator);
        // The local rotation must not contain the ring's 40 degrees, or the skull would sit off
        // its dead zone.
        EXPECT_FLOAT_EQ(skull.LocalRotation(), c.angle);
        // The object stays at the ring's centre; its rotation alone says which dead zone it marks.
        EXPECT_NEAR(skull.Position().Length(), 0, 1e-5f);
        EXPECT_FLOAT_EQ(gyro->arcs[1]->GetSkullAngleForArc(), c.angle);
    }
    // Turning the ring carries the skull.
    GameObject& skull = *gyro->skulls[0];
    const float before = skull.Rotation();
    gyro->rotator->Rotate(25);
    EXPECT_FLOAT_EQ(skull.Rotation(), before + 25);
}

TEST_F(GyroTest, RebuildReplacesTheSkulls) {
    // Counts skull objects under the rotator, apart from gyro->skulls, so that a skull dropped
    // from the list but left in the scene is noticed.
    auto skullObjects = [&] {
        int n = 0;
        for (std::size_t i = 0; i < gyro->rotator->ChildCount(); ++i)
            if (gyro->rotator->Child(i).Name() == "Skull") ++n;
        return n;
    };
    StartWith(LevelText({{"DEAD_ZONE", {0}}, {"TYPE_1", {1, 2}}, {"DEAD_ZONE", {6, 7}}}));
    EXPECT_EQ(gyro->skulls.size(), 2u);
    EXPECT_EQ(skullObjects(), 2);
    // Kept for comparing addresses and not to be followed after the rebuild, as the old skull goes
    // away with the next frame.
    const GameObject* old = gyro->skulls[0];

    UseLevel(LevelText({{"TYPE_1", {1, 2}}, {"DEAD_ZONE", {3}}}));
    gyro->RecreateGyro();
    ASSERT_EQ(gyro->skulls.size(), 1u);
    EXPECT_NE(gyro->skulls[0], old);
    EXPECT_FLOAT_EQ(gyro->skulls[0]->LocalRotation(), 90);
    Frame();
    EXPECT_EQ(skullObjects(), 1) << "the previous level's skulls are gone after the frame";

    UseLevel(LevelText(THREE_ARCS));
    gyro->RecreateGyro();
    Frame();
    EXPECT_TRUE(gyro->skulls.empty());
    EXPECT_EQ(skullObjects(), 0);
}

TEST_F(GyroTest, BadSegmentIndicesAreLoggedAndSkipped) {
    log::Capture capture;
    // The ring has segments 0 to 11, so 12 and -1 are dropped. The rest close up in order: segment
    // 1, listed third, becomes entry 1 of the arc.
    StartWith(LevelText({{"TYPE_1", {0, 12, 1, -1}}, {"TYPE_2", {2}}}));
    ASSERT_EQ(gyro->arcs[0]->arcs.size(), 2u);
    EXPECT_EQ(gyro->arcs[0]->arcs[1], &Segment(1));
    EXPECT_EQ(capture.Count("segment 12"), 1);
    EXPECT_EQ(capture.Count("segment -1"), 1);
    EXPECT_EQ(gyro->GetColorTypeAtPosition(OnSegment(*gyro, 1)), ColorType::TYPE_1);
    gyro->Hit(ColorType::TYPE_1, 10);
    EXPECT_EQ(Health(), (std::vector<int>{90, 100}));
}

TEST_F(GyroTest, DeadZoneWithoutSegmentsGetsNoSkull) {
    log::Capture capture;
    // Of the three dead zones, the first lists nothing and the second lists only an index beyond
    // the ring, so both end up empty. The last gets the one skull, at 5 * 30 = 150 degrees.
    StartWith(LevelText({{"TYPE_1", {0, 1}}, {"DEAD_ZONE", {}}, {"DEAD_ZONE", {40}}, {"DEAD_ZONE", {5}}}));
    ASSERT_EQ(gyro->skulls.size(), 1u);
    EXPECT_FLOAT_EQ(gyro->skulls[0]->LocalRotation(), 150);
    EXPECT_EQ(capture.Count("no skull"), 2);
    // The empty dead zones are still arcs: they keep their health and never fail the ring.
    EXPECT_TRUE(gyro->IsAlive());
    // The coloured arc drops to 95; the three dead zones, empty or not, stay at 100.
    gyro->Hit(ColorType::DEAD_ZONE, 5);
    EXPECT_EQ(Health(), (std::vector<int>{95, 100, 100, 100}));
}

TEST(GyroWithoutArtTest, DeadZoneWithoutSkullTemplateIsLeftUnmarked) {
    Scene scene;
    GameManager manager;
    // The global points at a local manager, so it has to be cleared again before this test
    // returns.
    GameManager::gm = &manager;
    GameObject& ringObject = scene.CreateObject("ring");
    // Wired by hand without the fixture: a rotator and one segment, but no sprites and no skull
    // template, to show that a build without art still completes.
    Gyro& g = ringObject.AddComponent<Gyro>();
    g.rotator = &scene.CreateObject("rotator", &ringObject);
    g.subArcs.push_back(&scene.CreateObject("segment", g.rotator).AddComponent<SubArc>());
    scene.AwakePending();
    // Set before the frame below, because the ring builds itself from the current level in its
    // first frame.
    manager.level = std::make_unique<Level>(1, nlohmann::json::parse(LevelText({{"DEAD_ZONE", {0}}, {"TYPE_1", {}}})),
                                            RunningGameEnvironment());
    log::Capture capture;
    scene.Frame(1.0f / 60, InputState{});
    EXPECT_TRUE(g.skulls.empty());
    EXPECT_EQ(capture.Count("no Skull template"), 1);
    EXPECT_EQ(g.radius, 0) << "no ring sprite to measure";
    EXPECT_EQ(g.GetColorTypeAtPosition({0, 1.25f, 0}), ColorType::UNKNOWN) << "a segment without a picture";
    GameManager::gm = nullptr;
}

TEST(ArcTest, AngleNearZero) {
    struct Case {
        float angle;
        bool nearZero;
    };
    // The limit is the same on both sides of zero and excludes 0.8 itself. Angles are not wrapped
    // first: 359.5 is half a degree from zero on the circle, yet counts as far from it.
    const Case cases[] = {{0, true}, {0.79f, true}, {-0.79f, true}, {0.8f, false}, {359.5f, false}, {30, false}};
    for (const Case& c : cases) EXPECT_EQ(Arc::IsAngleApproximatelyZero(c.angle), c.nearZero) << c.angle;
}

}  // namespace
}  // namespace cr
