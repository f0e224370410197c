#pragma once
// What a painter's last Paint did, the same figures for the CPU painter and the triangle painter, so the
// backends, the tests and the benchmarks read one thing whichever draws.

#include <cstddef>

namespace cr {

// Reset by each Paint. A figure a painter has no part in stays 0.
struct PaintStats {
    std::size_t drawn = 0;
    std::size_t skipped = 0;     // wholly outside the view, or with nothing to show
    std::size_t drawCalls = 0;   // batches sent (triangles); the CPU painter's frame goes up whole, by its backend
    std::size_t made = 0;        // stamps made this frame, the rest were ready (CPU)
    std::size_t stampBytes = 0;  // pixel storage of the stamps kept after the frame (CPU)
    std::size_t changedPixels = 0;  // pixels drawn anew: the whole frame unless it kept the last (CPU)
    // Stamp pixels read to draw them: each stamp's rectangle within each area drawn anew, the background
    // picture's included (CPU). With changedPixels, what a frame moves through memory.
    std::size_t stampPixels = 0;
    // Pixels copied from the CPU painter's underlay (the bottom stamps that stood still, put down
    // once) instead of putting those stamps down again.
    std::size_t underlayPixels = 0;
};

}  // namespace cr
