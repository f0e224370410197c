// The level check holds every level to the colour count each of its patterns says it needs
// (EmitterStrategy::ColorsNeeded). The patterns' own waves show the counts are right: in a level with
// exactly that many colours, every wave shows each of them and no other, so a level with fewer would
// send a ball of a colour it does not have (or never find a different one).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "balls/balls_world.h"
#include "game/enum_utils.h"

namespace cr::levels_test {
namespace {

using balls_test::BallsWorld;
using balls_test::LevelFile;

TEST(PatternColors, EveryWaveShowsExactlyTheColoursItsPatternNeeds) {
    for (const EmitterType type : EnumUtils::GetEnumValues<EmitterType>()) {
        const std::string name(EnumName(type));
        SCOPED_TRACE(name);
        const int needed = EmitterStrategy::CreateEmitter(type, 1)->ColorsNeeded();
        ASSERT_GE(needed, 1);
        BallsWorld w(LevelFile({{.colours = needed, .emitters = {{name, 1}}}}));
        w.NoPowerUps();
        EmitterStrategy& pattern = *w.level().emitters.at(0);
        ASSERT_EQ(pattern.Type(), type);
        std::set<ColorType> all;
        for (int i = 0; i < needed; ++i) all.insert(static_cast<ColorType>(i));
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            const std::size_t before = w.Balls().size();
            w.scene.GetRandom().Seed(seed);
            pattern.EmitWave();
            const auto balls = w.Balls();
            std::set<ColorType> shown;
            for (std::size_t b = before; b < balls.size(); ++b) shown.insert(balls[b]->CType);
            EXPECT_EQ(shown, all) << "seed " << seed;
        }
    }
}

}  // namespace
}  // namespace cr::levels_test
