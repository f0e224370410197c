#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "scene/sounds.h"

namespace cr::scene {
namespace {

TEST(GameSounds, EveryClipIsShortAudibleUnclippedAndDistinct) {
    const GameSounds s = SynthesizeGameSounds();
    const std::shared_ptr<const AudioClip> clips[] = {s.buttonClick, s.newGame, s.absorbBall, s.hit,
                                                     s.multiplierUp, s.gameOver, s.levelComplete};
    std::set<std::string> names;
    std::set<std::size_t> lengths;
    for (const auto& c : clips) {
        ASSERT_TRUE(c);
        names.insert(c->name);
        lengths.insert(c->samples.size());
        EXPECT_GT(c->Seconds(), 0.02f) << c->name;
        EXPECT_LT(c->Seconds(), 1.5f) << c->name;
        int peak = 0;
        for (std::int16_t v : c->samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 32767 / 4) << c->name << " is too quiet";
        EXPECT_LT(peak, 32767 * 8 / 10) << c->name << " leaves no headroom";
        // Starts and ends near silence, so no click at either edge.
        EXPECT_LT(std::abs(c->samples.front()), 2000) << c->name;
        EXPECT_LT(std::abs(c->samples.back()), 2000) << c->name;
    }
    EXPECT_EQ(names.size(), 7u);
    EXPECT_GE(lengths.size(), 6u) << "clips should not be copies of each other";
    EXPECT_LT(s.buttonClick->Seconds(), s.newGame->Seconds());
}

}  // namespace
}  // namespace cr::scene
