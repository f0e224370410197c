#pragma once
// Emission pattern FOUR_DIFFERENT_PARALLEL: four balls of four colours from four directions, two at
// the top and two at the bottom.

#include <array>

#include "balls/emitter_strategy.h"

namespace cr {

class EmitterStrategyFourDifferentParallel : public EmitterStrategy {
public:
    explicit EmitterStrategyFourDifferentParallel(int frequency);

    float EmitWave() override;

    int ColorsNeeded() const override { return 4; }  // all four

    // Colours counter-clockwise from the ball right of the top; the wave starts at a random entry.
    std::array<ColorType, 4> ctypes;
};

}  // namespace cr
