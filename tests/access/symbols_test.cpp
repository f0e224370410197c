// The colour-blind aid's shapes as the player sees them: what the draw list holds for balls and arcs
// with the aid on and off, how the ring's shapes move, and how a ball's shape fades with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "balls/ball.h"
#include "fx/color_symbol_mark.h"
#include "fx/color_symbols.h"
#include "game/game_test_scene.h"
#include "platform/camera.h"
#include "platform/draw/draw_list.h"
#include "platform/renderers.h"
#include "ring/arc.h"
#include "ring/gyro.h"
#include "ring/touch_control.h"
#include "ring/sub_arc.h"
#include "scene/symbol_art.h"

namespace cr {
namespace {

using testing::LevelFile;
using testing::TestGame;

constexpr float BAND_MIDDLE = 1.25f;  // halfway across the ring's band, 1.0 to 1.5 from the centre

// Four colours and a dead zone; the two-segment arc has no single middle segment.
const std::string FIVE_ARCS_LEVEL =
    R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":-1,"COLOR_SET":[0,1,2,3],"ARCS":[)"
    R"({"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[3,4]},)"
    R"({"COLOR_TYPE":"TYPE_3","SUB_ARCS":[5,6,7]},{"COLOR_TYPE":"TYPE_4","SUB_ARCS":[8,9,10]},)"
    R"({"COLOR_TYPE":"DEAD_ZONE","SUB_ARCS":[11]}],"EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}]})";
// Three colours, other segments, an arc across 0 degrees.
const std::string THREE_ARCS_LEVEL =
    R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":-1,"COLOR_SET":[2,4,1],"ARCS":[)"
    R"({"COLOR_TYPE":"TYPE_1","SUB_ARCS":[10,11,0,1,2]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[3,4,5,6]},)"
    R"({"COLOR_TYPE":"TYPE_3","SUB_ARCS":[7,8,9]}],"EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}]})";

const ColorType COLOURS[] = {ColorType::TYPE_1, ColorType::TYPE_2, ColorType::TYPE_3, ColorType::TYPE_4};

Vec3 AtAngle(float degrees, float distance) {
    const float r = degrees * DEG_TO_RAD;
    return {-distance * std::sin(r), distance * std::cos(r), 0};
}

// The game's scene pieces with a camera, so there is a picture to look at.
struct World {
    explicit World(PrefMap saved, const std::vector<std::string>& levels = {FIVE_ARCS_LEVEL})
        : game(LevelFile(levels), std::move(saved)) {
        game.scene.CreateObject("Main Camera").AddComponent<Camera>();
        game.scene.AwakePending();
        game.Frame();  // every Start: the ring builds the level's arcs
    }
    Ball& AddBall(ColorType type, float angle) {
        Ball& b = *game.scene.Instantiate("Ball").GetComponent<Ball>();
        b.SetAtAngle(angle, 4);
        b.SetColorType(type);
        b.SetSize(Ball::BALL_SIZE_MEDIUM);
        return b;
    }
    DrawList Picture() {
        DrawList list;
        BuildDrawList(game.scene, list);
        return list;
    }
    TestGame game;
};

bool IsSymbol(const DrawItem& d) {
    return d.kind == DrawKind::Sprite && d.sprite && d.sprite->name.starts_with("symbol ");
}
bool IsRim(const DrawItem& d) { return IsSymbol(d) && d.sprite->name.ends_with(" rim"); }

std::vector<DrawItem> Fills(const DrawList& list) {
    std::vector<DrawItem> out;
    for (const DrawItem& d : list.items)
        if (IsSymbol(d) && !IsRim(d)) out.push_back(d);
    return out;
}

// The fill drawn at a place, if any.
const DrawItem* FillAt(const std::vector<DrawItem>& fills, Vec3 at) {
    for (const DrawItem& d : fills)
        if ((d.position - at).Length() < 1e-3f) return &d;
    return nullptr;
}
// A pointer into a list that goes at the end of the statement would dangle.
const DrawItem* FillAt(std::vector<DrawItem>&& fills, Vec3 at) = delete;

// The fills on the ring's band (balls fly further out).
std::vector<DrawItem> RingFills(const DrawList& list) {
    std::vector<DrawItem> out;
    for (const DrawItem& d : Fills(list))
        if (std::abs(d.position.Length() - BAND_MIDDLE) < 1e-3f) out.push_back(d);
    return out;
}

float Near(float v) { return std::round(v * 1e4f) / 1e4f; }

TEST(SymbolsDrawn, OnEveryBallAndArcOfItsColourWhenTheAidIsOnAndNowhereWhenItIsOff) {
    struct Case {
        const char* name;
        PrefMap saved;
        bool shown;
    };
    const std::vector<Case> cases{{"never set", {}, false}, {"switched off", {{"SHAPES", 0}}, false},
                                  {"switched on", {{"SHAPES", 1}}, true}};
    // Everything but the shapes, case by case; kept by name, as each world has its own pictures.
    struct Drawn {
        DrawKind kind;
        std::string picture;
        int sortingOrder;
        Vec3 position;
        Color color;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<std::vector<Drawn>> rest;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(c.saved);
        std::map<ColorType, Vec3> ballAt;
        for (std::size_t k = 0; k < std::size(COLOURS); ++k) {
            const Ball& b = w.AddBall(COLOURS[k], 45.0f + 90.0f * static_cast<float>(k));
            ballAt[COLOURS[k]] = b.spr->Object().Position();
        }
        w.game.Frame();
        const DrawList list = w.Picture();
        const std::vector<DrawItem> fills = Fills(list);
        std::vector<DrawItem> others;
        for (const DrawItem& d : list.items)
            if (!IsSymbol(d)) others.push_back(d);

        if (!c.shown) {
            EXPECT_TRUE(fills.empty()) << fills.size() << " shapes drawn";
            EXPECT_TRUE(std::none_of(list.items.begin(), list.items.end(), IsSymbol));
        } else {
            ASSERT_EQ(w.game.gyro->arcs.size(), 5u);
            std::map<std::string, ColorType> pictureOf;
            for (ColorType type : COLOURS) {
                SCOPED_TRACE(std::string(EnumName(type)));
                const Color fill = SymbolColorsFor(w.game.gm->level->GetColorForType(type)).fill;
                const Arc& arc = *w.game.gyro->GetArc(type);
                const Vec3 ringAt = AtAngle(arc.MiddleSegment()->Object().Rotation(), BAND_MIDDLE);
                const DrawItem* onArc = FillAt(fills, ringAt);
                const DrawItem* onBall = FillAt(fills, ballAt[type]);
                ASSERT_NE(onArc, nullptr) << "no shape on the arc's middle segment";
                ASSERT_NE(onBall, nullptr) << "no shape on the ball";
                EXPECT_EQ(onArc->sprite->name, onBall->sprite->name) << "ball and arc show the same shape";
                EXPECT_EQ(onArc->color, fill);
                EXPECT_EQ(onBall->color, fill);
                EXPECT_FLOAT_EQ(Near(onArc->rotation), 0.0f) << "upright";
                const int bodyOrder = w.game.scene.Find("Body")->GetComponent<SpriteRenderer>()->sortingOrder;
                EXPECT_GT(onBall->sortingOrder, bodyOrder) << "on top of the ball";
                pictureOf[onArc->sprite->name] = type;
            }
            EXPECT_EQ(pictureOf.size(), 4u) << "each colour type has its own shape";
            EXPECT_EQ(fills.size(), 8u) << "one per ball and one per coloured arc; the dead zone keeps its skull";
            // Every fill lies on its own pale rim, drawn before it.
            for (std::size_t i = 0; i < list.items.size(); ++i) {
                const DrawItem& fillItem = list.items[i];
                if (!IsSymbol(fillItem) || IsRim(fillItem)) continue;
                const auto rim = std::find_if(list.items.begin(), list.items.begin() + static_cast<std::ptrdiff_t>(i),
                                              [&](const DrawItem& d) {
                                                  return IsRim(d) && d.position == fillItem.position &&
                                                         d.sprite->name == fillItem.sprite->name + " rim";
                                              });
                EXPECT_NE(rim, list.items.begin() + static_cast<std::ptrdiff_t>(i)) << fillItem.sprite->name;
            }
            EXPECT_EQ(std::count_if(list.items.begin(), list.items.end(), IsRim), 8);
        }
        std::vector<Drawn>& drawn = rest.emplace_back();
        for (const DrawItem& d : others)
            drawn.push_back({d.kind, d.sprite ? d.sprite->name : "", d.sortingOrder, d.position, d.color});
    }
    // Off or on, everything else is drawn alike.
    for (std::size_t k = 1; k < rest.size(); ++k) {
        ASSERT_EQ(rest[k].size(), rest[0].size()) << cases[k].name;
        for (std::size_t i = 0; i < rest[0].size(); ++i)
            EXPECT_TRUE(rest[k][i] == rest[0][i]) << cases[k].name << " " << i;
    }
}

TEST(SymbolsOnTheRing, TurnWithTheRingStayUprightAndFollowTheArcsOfTheNextLevel) {
    World w({{"SHAPES", 1}}, {FIVE_ARCS_LEVEL, THREE_ARCS_LEVEL});
    Gyro& gyro = *w.game.gyro;
    for (const float turn : {40.0f, 170.0f}) {
        SCOPED_TRACE(turn);
        gyro.rotator->Rotate(turn);
        w.game.Frame();
        const std::vector<DrawItem> fills = RingFills(w.Picture());
        ASSERT_EQ(fills.size(), 4u);
        for (const auto& arc : gyro.arcs) {
            if (arc->IsDeadZone()) continue;
            const DrawItem* d = FillAt(fills, AtAngle(arc->MiddleSegment()->Object().Rotation(), BAND_MIDDLE));
            ASSERT_NE(d, nullptr) << EnumName(arc->CType);
            EXPECT_NEAR(NormalizeAngle(d->rotation + 0.5f), 0.5f, 1e-3f) << "upright";
        }
    }

    // The next level: three other arcs, one across 0 degrees; the old shapes go at the end of the frame.
    w.game.gm->LevelComplete();
    w.game.Frame();
    ASSERT_EQ(gyro.arcs.size(), 3u);
    const std::vector<DrawItem> fills = RingFills(w.Picture());
    ASSERT_EQ(fills.size(), 3u);
    const struct {
        ColorType type;
        int middleSegment;
    } expected[] = {{ColorType::TYPE_1, 0}, {ColorType::TYPE_2, 4}, {ColorType::TYPE_3, 8}};
    for (const auto& e : expected) {
        SCOPED_TRACE(std::string(EnumName(e.type)));
        const GameObject& segment = *gyro.rotator->FindChild("SubArc " + std::to_string(e.middleSegment));
        const DrawItem* d = FillAt(fills, AtAngle(segment.Rotation(), BAND_MIDDLE));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->color, SymbolColorsFor(w.game.gm->level->GetColorForType(e.type)).fill);
    }
}

TEST(SymbolsOnTheRing, TheMiddleSegmentIsTheNearestToTheArcsMiddleAcrossZeroToo) {
    World w({});
    const struct {
        std::vector<int> segments;
        int middle;
    } cases[] = {
        {{0, 1, 2}, 1},      {{3, 4}, 3},           {{4, 3}, 4},  // of two, the first listed
        {{10, 11, 0}, 11},   {{11, 0, 1, 2, 3}, 1}, {{6}, 6},
        {{9, 10, 11, 0, 1, 2}, 11},
    };
    for (const auto& c : cases) {
        ArcInfo info;
        info.colorType = ColorType::TYPE_1;
        info.subArcs = c.segments;
        const Arc arc(info, w.game.gyro->subArcs);
        ASSERT_NE(arc.MiddleSegment(), nullptr);
        EXPECT_EQ(arc.MiddleSegment(), w.game.gyro->subArcs[static_cast<std::size_t>(c.middle)])
            << ::testing::PrintToString(c.segments);
    }
    const Arc empty(ArcInfo{ColorType::TYPE_1, {}}, w.game.gyro->subArcs);
    EXPECT_EQ(empty.MiddleSegment(), nullptr);
}

TEST(SymbolsOnBalls, FadeWithTheBodyAndComeAndGoWithTheSetting) {
    World w({});
    Ball& ball = w.AddBall(ColorType::TYPE_3, 0);
    w.game.Frame();
    EXPECT_TRUE(Fills(w.Picture()).empty());

    // Switched on while the ball is in flight: the shape shows from the next frame on.
    w.game.data->SetShapesState(true);
    w.game.Frame();
    ASSERT_NE(ball.symbol, nullptr);
    EXPECT_TRUE(ball.symbol->IsShown());
    const Color full = SymbolColorsFor(w.game.gm->level->GetColorForType(ColorType::TYPE_3)).fill;
    // The fills are kept in a named list: FillAt points into it.
    const std::vector<DrawItem> shown = Fills(w.Picture());
    const DrawItem* d = FillAt(shown, ball.spr->Object().Position());
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->color.a, full.a);

    ball.spr->color.a = 0.25f;  // the body fading, as it does when the ball dissolves
    w.game.Frame();
    const std::vector<DrawItem> fading = Fills(w.Picture());
    d = FillAt(fading, ball.spr->Object().Position());
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->color.a, 0.25f * full.a);

    w.game.data->SetShapesState(false);
    w.game.Frame();
    EXPECT_TRUE(Fills(w.Picture()).empty());
}

// A shape hidden while its body faded shows the body's alpha of the moment it comes on.
TEST(SymbolsOnBalls, SwitchedOnAfterTheBodyFadedShowTheFadeAtOnce) {
    World w({});
    Ball& ball = w.AddBall(ColorType::TYPE_2, 90);
    w.game.Frame();
    ball.spr->color.a = 0.4f;
    w.game.Frame();
    w.game.data->SetShapesState(true);
    w.game.Frame();
    const Color full = SymbolColorsFor(w.game.gm->level->GetColorForType(ColorType::TYPE_2)).fill;
    const std::vector<DrawItem> fills = Fills(w.Picture());
    const DrawItem* d = FillAt(fills, ball.spr->Object().Position());
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->color.a, 0.4f * full.a);
}

// A ball that met another colour dissolves: its shape fades with the body on every frame of it.
TEST(SymbolsOnBalls, FollowTheBodyWhileItDissolvesAfterContact) {
    World w({});
    w.game.data->SetShapesState(true);
    w.game.gm->PlayGame();
    w.game.emitter->SetEnabled(false);
    // TYPE_3 owns segments 5..7; segment 0 (TYPE_1) faces straight up.
    Ball& ball = w.AddBall(ColorType::TYPE_3, 0);
    // The ring held still, so the ball meets the arc it aims at.
    if (TouchControl::tc) TouchControl::tc->speed = 0;
    Gyro::g->rotator->SetLocalRotation(0);
    ball.SetAtAngle(0, 1.9f);
    int frames = 0;
    while (ball.isFinalDestinationNotReached && frames++ < 120) w.game.Frame();
    ASSERT_FALSE(ball.isFinalDestinationNotReached) << "the ball reached the ring";
    const Color full = SymbolColorsFor(w.game.gm->level->GetColorForType(ColorType::TYPE_3)).fill;
    float last = 2.0f;
    for (int i = 0; i < 12; ++i) {
        w.game.Frame();
        SCOPED_TRACE(i);
        const float body = ball.spr->color.a;
        EXPECT_LT(body, last) << "the body fades";
        last = body;
        const std::vector<DrawItem> fills = Fills(w.Picture());
        const DrawItem* d = FillAt(fills, ball.spr->Object().Position());
        ASSERT_NE(d, nullptr);
        EXPECT_FLOAT_EQ(d->color.a, body * full.a);
    }
}

// Each shape fills a fair part of its square and leaves a clear margin, and its rim rings it.
TEST(SymbolArt, ShapesAreCentredWithinTheirSquareAndRimmed) {
    for (const int pixels : {40, 72}) {
        const auto& all = scene::SymbolPictures(pixels);
        for (SymbolShape shape :
             {SymbolShape::Circle, SymbolShape::Triangle, SymbolShape::Square, SymbolShape::Diamond}) {
            SCOPED_TRACE(std::to_string(pixels) + " " + std::to_string(static_cast<int>(shape)));
            const ColorSymbolMark::Pictures& p = all[static_cast<std::size_t>(shape)];
            ASSERT_TRUE(p.fill && p.rim);
            const Image& fill = *p.fill->texture;
            const Image& rim = *p.rim->texture;
            fill.Ready();
            rim.Ready();
            ASSERT_EQ(fill.Width(), pixels);
            EXPECT_FLOAT_EQ(p.fill->Extents().x, 0.5f) << "one unit across";
            double covered = 0, rimOnly = 0;
            for (int y = 0; y < pixels; ++y)
                for (int x = 0; x < pixels; ++x) {
                    const float f = fill.AlphaAt(x, y), r = rim.AlphaAt(x, y);
                    EXPECT_GE(r + 1e-6f, f) << "the rim reaches under the whole fill";
                    covered += f;
                    rimOnly += r - f;
                    if (x == 0 || y == 0 || x == pixels - 1 || y == pixels - 1) {
                        EXPECT_EQ(r, 0.0f) << "margin";
                    }
                }
            const double share = covered / (pixels * pixels);
            EXPECT_GT(share, 0.18);
            EXPECT_LT(share, 0.40);
            EXPECT_GT(rimOnly / covered, 0.3) << "a rim wide enough to see";
            double cx = 0, cy = 0;
            for (int y = 0; y < pixels; ++y)
                for (int x = 0; x < pixels; ++x) {
                    cx += fill.AlphaAt(x, y) * (x + 0.5 - pixels * 0.5);
                    cy += fill.AlphaAt(x, y) * (y + 0.5 - pixels * 0.5);
                }
            EXPECT_NEAR(cx / covered / pixels, 0.0, 0.01) << "centred across";
            EXPECT_NEAR(cy / covered / pixels, 0.0, 0.06) << "centred up and down (a triangle sits a little low)";
            EXPECT_EQ(fill.AlphaAt(pixels / 2, pixels / 2), 1.0f) << "filled in the middle";
        }
    }
}

}  // namespace
}  // namespace cr
