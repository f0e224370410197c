// The level-completed glare: fade in, grow, fade out.

#include "fx/level_completed_effect.h"

#include <gtest/gtest.h>

#include <vector>

#include "fx_fixture.h"
#include "platform/renderers.h"

namespace cr {
namespace {

using fxtest::EffectScene;
using fxtest::Watch;
using fxtest::Watcher;

// Samples the glare after each frame of its life and compares it with the eased curves. The 60
// frames divide into 6 for the fade in, 24 for growing and 30 for the fade out.
TEST(LevelCompletedGlare, FadesInThenGrowsThenFadesOutOnEasedCurves) {
    EffectScene fx;
    GameObject& copy = fx.scene.Instantiate("LevelCompletedEffect", Vec3{}, 0);
    auto* effect = copy.GetComponent<LevelCompletedEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->glare, nullptr);
    GameObject& glare = *effect->glare;
    auto* sprite = glare.GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    // Read from the built object, so the checkpoints below follow the art's starting size.
    const float startScale = glare.LocalScale().x;
    EXPECT_EQ(sprite->color.a, 0.0f) << "the glare starts unseen";
    EXPECT_LT(startScale, LevelCompletedEffect::GLARE_END_SCALE) << "the glare grows";

    struct Sample {
        float alpha;
        Vec3 scale;
    };
    std::vector<Sample> samples;
    Watch watch;
    copy.AddComponent<Watcher>(watch);
    // Copies the values out, because the sprite and the glare go away with the copy before the
    // samples are checked.
    watch.eachFrame = [&] { samples.push_back({sprite->color.a, glare.LocalScale()}); };
    effect->RunEffect();
    // Ten frames more than the effect needs, so that its removal is seen too; the sample count
    // then shows it lasted 60.
    fx.Frames(70);
    ASSERT_TRUE(watch.destroyed);
    ASSERT_EQ(samples.size(), 60u);

    struct Checkpoint {
        int frame;  // 1-based, at 60 frames per second
        float alpha;
        float scale;
    };
    // Ease-out covers 1 - (1 - t)^2 of the way, which is 0.75 at t = 0.5. Frame 18 is that halfway
    // point, 12 of the 24 growing frames.
    const float grown = startScale + (1.7f - startScale) * 0.75f;  // half the growing time, eased out
    const Checkpoint checkpoints[] = {
        {6, 1.0f, startScale},  // faded in; growing has not begun
        {18, 1.0f, grown},
        {30, 1.0f, 1.7f},  // fully grown
        {45, 0.25f, 1.7f},  // half the fade-out, eased out
    };
    for (const Checkpoint& cp : checkpoints) {
        SCOPED_TRACE(testing::Message() << "frame " << cp.frame);
        const Sample& s = samples[static_cast<std::size_t>(cp.frame - 1)];
        EXPECT_NEAR(s.alpha, cp.alpha, 1e-3);
        // Uniform: all three axes alike.
        EXPECT_NEAR(s.scale.x, cp.scale, 1e-3);
        EXPECT_EQ(s.scale.y, s.scale.x);
        EXPECT_EQ(s.scale.z, s.scale.x);
    }
    for (std::size_t k = 31; k < samples.size(); ++k) EXPECT_LT(samples[k].alpha, samples[k - 1].alpha) << k;
    EXPECT_EQ(samples.back().alpha, 0.0f) << "the last frame lands on clear";
}

}  // namespace
}  // namespace cr
