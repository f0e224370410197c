// The "Ball" and "BallScore" templates and their generated pictures.

#include <gtest/gtest.h>

#include "balls/ball.h"
#include "balls/ball_score_fade_out.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene/ball_art.h"

namespace cr {
namespace {

struct Pixel {
    float grey, alpha;
};
// The pictures are painted when first drawn; reading one here is its first use.
Pixel At(const Sprite& s, int x, int y) {
    s.texture->Ready();
    const std::uint8_t* p = s.texture->Pixel(x, y);
    return {p[0] / 255.0f, p[3] / 255.0f};
}

class BallArt : public ::testing::Test {
protected:
    void SetUp() override {
        scene::RegisterBallTemplates(scene);
        ball = scene.Instantiate("Ball").GetComponent<Ball>();
        ASSERT_NE(ball, nullptr);
    }
    Scene scene;
    Ball* ball = nullptr;
};

TEST_F(BallArt, BallTemplateCarriesBodyAndTrailUnderTheBall) {
    ASSERT_NE(ball->spr, nullptr);
    ASSERT_NE(ball->trailRenderer, nullptr);
    EXPECT_EQ(ball->spr->Object().Parent(), &ball->Object());
    EXPECT_EQ(ball->trailRenderer->Object().Parent(), &ball->Object());
    EXPECT_EQ(ball->spr->sprite, ball->normalBall);
    EXPECT_LT(ball->trailRenderer->sortingOrder, ball->spr->sortingOrder);  // the trail lies behind
    EXPECT_FLOAT_EQ(ball->scaleOfTen, scene::BALL_SCALE_OF_TEN);
    // Every copy shares the pictures.
    Ball& other = *scene.Instantiate("Ball").GetComponent<Ball>();
    EXPECT_EQ(other.normalBall, ball->normalBall);
    EXPECT_NE(other.spr, ball->spr);
}

TEST_F(BallArt, BodiesAreWhiteDiscsWithASoftEdgeFillingThePicture) {
    for (const auto& body : {ball->normalBall, ball->healthBall}) {
        const int w = body->texture->Width();
        EXPECT_EQ(body->texture->Height(), w);
        EXPECT_EQ(body->pivot.x, w / 2.0f);
        EXPECT_EQ(body->pivot.y, w / 2.0f);
        EXPECT_EQ(At(*body, w / 2, w / 2).alpha, 1.0f);
        EXPECT_EQ(At(*body, 0, 0).alpha, 0.0f);        // corners are outside the disc
        EXPECT_EQ(At(*body, w - 1, w - 1).alpha, 0.0f);
        const float rim = At(*body, 0, w / 2).alpha;  // the edge fades rather than cuts
        EXPECT_GT(rim, 0.0f);
        EXPECT_LT(rim, 1.0f);
    }
    EXPECT_EQ(At(*ball->normalBall, 10, 32).grey, 1.0f);  // tinted, it shows the colour itself
    EXPECT_EQ(ball->normalBall->Extents().x, ball->healthBall->Extents().x);  // the same radius
}

TEST_F(BallArt, HealthBallShowsAWhiteCrossOnADeeperDisc) {
    const Sprite& h = *ball->healthBall;
    const int w = h.texture->Width(), c = w / 2;
    EXPECT_EQ(At(h, c, c).grey, 1.0f);           // the cross's middle
    EXPECT_EQ(At(h, c, c + w / 4).grey, 1.0f);   // an arm
    const Pixel disc = At(h, c + w / 4, c + w / 4);  // between the arms
    EXPECT_EQ(disc.alpha, 1.0f);
    EXPECT_LT(disc.grey, 0.8f);
    EXPECT_GT(disc.grey, 0.4f);  // dark enough to set off the cross, light enough to carry the tint
}

TEST_F(BallArt, TrailStartsAtTheBallsCentreAndFadesUpwardBehindIt) {
    const Sprite& t = *ball->trailRenderer->sprite;
    const int w = t.texture->Width(), h = t.texture->Height();
    EXPECT_GT(h, w);
    EXPECT_EQ(t.pivot.x, w / 2.0f);
    EXPECT_EQ(t.pivot.y, 0.0f);
    EXPECT_FLOAT_EQ(t.Extents().x, ball->normalBall->Extents().x);  // as wide as the ball where it starts
    float previous = 2.0f;
    for (int y = 0; y < h; y += h / 8) {
        const float a = At(t, w / 2, y).alpha;
        EXPECT_LE(a, previous) << y;
        previous = a;
    }
    EXPECT_GT(At(t, w / 2, 0).alpha, 0.9f);
    EXPECT_LT(At(t, w / 2, h - 1).alpha, 0.05f);
    // Tapered: at half its length it is narrower than the ball.
    EXPECT_EQ(At(t, 2, h / 2).alpha, 0.0f);
    EXPECT_GT(At(t, w / 2, h / 2).alpha, 0.0f);
}

TEST_F(BallArt, ScoreLabelTemplateHasABoldTextForItsLabel) {
    GameObject& copy = scene.Instantiate("BallScore", Vec3{1, 2, 0});
    BallScoreFadeOut* label = copy.GetComponentInChildren<BallScoreFadeOut>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->scoreText, nullptr);
    EXPECT_EQ(label->scoreText, copy.GetComponentInChildren<Text>());
    EXPECT_TRUE(label->scoreText->bold);
    EXPECT_EQ(copy.Position(), (Vec3{1, 2, 0}));
}

}  // namespace
}  // namespace cr
