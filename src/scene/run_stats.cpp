#include "scene/run_stats.h"

#include <cstdio>
#include <cstring>

#include "balls/ball.h"
#include "game/game_manager.h"
#include "platform/scene.h"
#include "ring/arc.h"
#include "ring/gyro.h"

namespace cr::scene {
namespace {

// FNV-1a: simple, stable across machines, and plenty to tell two runs apart.
class Digest {
public:
    void Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (8 * i)) & 0xFF;
            h_ *= 0x100000001B3ull;
        }
    }
    void Add(float f) {
        // memcpy rather than std::bit_cast, which the browser build's standard library lacks.
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof f);
        std::memcpy(&bits, &f, sizeof bits);
        Add(static_cast<std::uint64_t>(bits));
    }
    void Add(Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    std::uint64_t Value() const { return h_; }

private:
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace

void RunStats::LateUpdate() {
    const GameManager* gm = GameManager::gm;
    if (!gm) return;
    // Starts count, not isPlaying turning true: a resumed game is the same game, and a game paused on
    // the frame it started is one.
    if (gm->gamesStarted != countedStart_) {
        ++games;
        countedStart_ = gm->gamesStarted;
    }
    if (gm->isGameOver && !wasOver_) {
        // The controller keeps no outcome; a ring still alive means the goal was reached.
        if (Gyro::g && !Gyro::g->IsAlive()) ++gamesLost;
        else ++levelsCompleted;
    }
    if (gm->newBallsCount < lastBallCount_) ballsCreated += lastBallCount_;  // a new game reset the count
    lastBallCount_ = gm->newBallsCount;
    wasOver_ = gm->isGameOver;
}

std::string RunStats::StateHash() const {
    Digest d;
    const Scene& scene = GetScene();
    d.Add(scene.GetTime().frameCount);
    if (const GameManager* gm = GameManager::gm) {
        d.Add(static_cast<std::uint64_t>(gm->Score));
        d.Add(static_cast<std::uint64_t>(gm->scoreMultiplier));
        d.Add(static_cast<std::uint64_t>(gm->scoreMultiplierProgress));
        d.Add(gm->BallSpeed);
        d.Add(static_cast<std::uint64_t>(gm->isPlaying) | static_cast<std::uint64_t>(gm->isGameOver) << 1);
        d.Add(static_cast<std::uint64_t>(gm->newBallsCount));
        if (gm->levelManager) d.Add(static_cast<std::uint64_t>(gm->levelManager->level));
    }
    if (const Gyro* g = Gyro::g) {
        if (g->rotator) d.Add(g->rotator->LocalRotation());
        for (const auto& arc : g->arcs) d.Add(static_cast<std::uint64_t>(arc->hpoints));
    }
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        const GameObject& o = scene.Root(i);
        if (const Ball* b = o.GetComponent<Ball>()) {
            d.Add(o.Position());
            d.Add(static_cast<std::uint64_t>(b->CType) << 8 | static_cast<std::uint64_t>(b->Size));
        }
    }
    d.Add(const_cast<Scene&>(scene).GetRandom().Draws());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(d.Value()));
    return hex;
}

}  // namespace cr::scene
