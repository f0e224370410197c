#include "balls/emitter.h"

#include <string>

#include "balls/emitter_strategy.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "game/power_ups_manager.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"

namespace cr {

namespace {
// The first wave of a level leaves after this much play, not at once.
constexpr float FIRST_WAVE_DELAY = 2.0f;
}  // namespace

Emitter::Emitter() = default;
Emitter::~Emitter() = default;

void Emitter::Awake() {
    e = this;
    powerUpsManager = std::make_unique<PowerUpsManager>(GetScene().GetRandom());
}

void Emitter::OnDestroy() {
    if (e == this) e = nullptr;
}

void Emitter::ResetEmitersToLevel() {
    if (GameManager::gm && GameManager::gm->level) {
        InflateStrategies();
    } else {
        strategies.clear();
    }
    strategy = strategies.empty() ? nullptr : strategies.front();
    if (strategy) {
        strategy->Init(FIRST_WAVE_DELAY);
    } else {
        log::Line("Emitter: the level has no emitter with a weight above 0; no waves");
    }
    powerUpsManager->NewGame();
    // The follower drawn before the reset stays the follower. Its level may be gone already, so it
    // continues as our own object of the same kind (the active pattern is set above, so it cannot be
    // the copy we are about to replace).
    if (nextStrategyKind_) {
        carriedOver_ = EmitterStrategy::CreateEmitter(nextStrategyKind_->type, nextStrategyKind_->frequency);
        nextStrategy = carriedOver_.get();
    }
}

void Emitter::InflateStrategies() { InflateStrategiesIntoNewArea(CountFrequencies()); }

int Emitter::CountFrequencies() {
    int total = 0;
    for (const auto& s : GameManager::gm->level->emitters) {
        if (s->Frequency < 0) {
            // A negative weight would shrink the table below the entries written into it.
            log::Line("Emitter: negative weight " + std::to_string(s->Frequency) + " of " +
                      std::string(EnumName(s->Type())) + " read as 0");
            continue;
        }
        total += s->Frequency;
    }
    return total;
}

void Emitter::InflateStrategiesIntoNewArea(int fc) {
    strategies.clear();
    strategies.reserve(static_cast<std::size_t>(fc));
    for (const auto& s : GameManager::gm->level->emitters)
        for (int i = 0; i < s->Frequency; ++i) strategies.push_back(s.get());
}

void Emitter::Update() {
    if (GameManager::gm && GameManager::gm->isPlaying) UpdatePlaying();
}

void Emitter::UpdatePlaying() {
    if (!strategy) return;
    strategy->Update();
    CheckIfStrategyIsFinished();
}

void Emitter::CheckIfStrategyIsFinished() {
    if (!strategy->IsFinished) return;
    strategy = nextStrategy ? nextStrategy : GetRandomStrategy();
    DrawNextStrategy();
    if (strategy) strategy->Init(0.0f);
}

EmitterStrategy* Emitter::GetRandomStrategy() {
    if (strategies.empty()) return nullptr;
    const int i = GetScene().GetRandom().Range(0, static_cast<int>(strategies.size()));
    return strategies[static_cast<std::size_t>(i)];
}

void Emitter::DrawNextStrategy() {
    nextStrategy = GetRandomStrategy();
    if (nextStrategy) {
        nextStrategyKind_ = DrawnKind{nextStrategy->Type(), nextStrategy->Frequency};
    } else {
        nextStrategyKind_.reset();
    }
}

}  // namespace cr
