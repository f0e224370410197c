#pragma once
// Turns the current level's weighted patterns into an endless stream of waves: it draws a pattern by
// weight, lets it release its wave and wait out the spacing, and then switches to the pattern drawn in
// advance. While the game does not play it does nothing, so every countdown stands still.

#include <memory>
#include <optional>
#include <vector>

#include "game/types.h"
#include "platform/component.h"

namespace cr {

class EmitterStrategy;
class PowerUpsManager;

class Emitter : public Component {
public:
    static inline Emitter* e = nullptr;

    // The weighted table: every pattern of the level repeated Frequency times, in file order.
    // Rebuilt at every reset; points into the level's patterns.
    std::vector<EmitterStrategy*> strategies;
    EmitterStrategy* strategy = nullptr;  // the active pattern; none when the level has nothing to draw
    std::unique_ptr<PowerUpsManager> powerUpsManager;  // created at Awake with the scene's random source
    // Drawn in advance to follow the active pattern. Kept across a level change (the first switch after
    // the change uses it), so it may belong to the previous level; see carriedOver_.
    EmitterStrategy* nextStrategy = nullptr;

    Emitter();
    ~Emitter() override;

    // Loads the current level's patterns and activates the first one with a weight above 0; its wave
    // leaves after 2 s of play. Restarts the power-up count.
    void ResetEmitersToLevel();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InflateStrategies();
    int CountFrequencies();
    void InflateStrategiesIntoNewArea(int fc);
    void UpdatePlaying();
    void CheckIfStrategyIsFinished();
    EmitterStrategy* GetRandomStrategy();
    // Draws the follower and remembers its kind, so it can outlive the level it came from.
    void DrawNextStrategy();

    // Kind and weight of nextStrategy, recorded when it was drawn: the level that owned it may be gone
    // by the next reset. Empty while there is no nextStrategy.
    struct DrawnKind {
        EmitterType type;
        int frequency;
    };
    std::optional<DrawnKind> nextStrategyKind_;
    // Our own copy of a follower carried over from a previous level (its level no longer exists).
    // Replaced at every reset that carries one over. Patterns keep no state across activations, so a
    // fresh object of the same kind behaves exactly as the original would have.
    std::unique_ptr<EmitterStrategy> carriedOver_;
};

}  // namespace cr
