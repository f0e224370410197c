#pragma once
// The best-score line of the result screens: "Best: 400" in its plain colour, or, when the game just
// ended set the level's best, "New best!" in the highlight colour with a short pulse and the
// multiplier chime as the screen comes to rest. Empty while the level has no best.

#include <string>

#include "game/best_scores.h"
#include "platform/math.h"
#include "platform/tween.h"

namespace cr {

class Scene;
class Text;

struct BestLine {
    // Scene configuration.
    Text* text = nullptr;
    Color plainColor;
    Color highlightColor{1.0f, 0.82f, 0.25f, 1};

    // Fills the line for a finished game, and celebrates when that game set a new best.
    void Show(const GameResult& result, Scene& scene);
    // "Best: <best>" for a level's kept best; empty without one.
    static std::string BestText(int best);

private:
    SequenceHandle pulse_;  // per showing: the running pulse, stopped when the line is shown anew
};

}  // namespace cr
