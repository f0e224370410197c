#pragma once
// Emission pattern TWO_DIFFERENT_PARALLEL: two balls of two neighbouring colours side by side.

#include <array>
#include <vector>

#include "balls/emitter_strategy.h"

namespace cr {

class EmitterStrategyTwoDifferentParallel : public EmitterStrategy {
public:
    explicit EmitterStrategyTwoDifferentParallel(int frequency);

    float EmitWave() override;
    // Two colours take the two-colour pairs; a single colour would take the three-colour table.
    int ColorsNeeded() const override { return 2; }

    using ColorPair = std::array<ColorType, 2>;
    // Pairs of neighbours in the colour cycle, for levels of 2, 3 and 4 colours. Never changed.
    std::vector<ColorPair> possible2ColorPairs;
    std::vector<ColorPair> possible3ColorPairs;
    std::vector<ColorPair> possible4ColorPairs;

    // The table for the current level: 4 colours, 2 colours, else the three-colour one.
    const std::vector<ColorPair>& GetPossiblePairs() const;
};

}  // namespace cr
