#pragma once
// Putting a frame's stamps down in order, over the background, writing each pixel only for the stamps
// that show in it: a pixel a later stamp covers opaquely (at full strength) would be overwritten by a
// copy, so neither the background nor any stamp below is put there. The pixels are those of clearing
// and then putting every stamp down in turn, bit for bit; only less is done (under the ring's
// segments, the background picture and the glows below them are skipped).

#include <cstdint>
#include <span>
#include <vector>

#include "platform/draw/soft_raster.h"

namespace cr::soft {

// A stamp put down with its anchor at (ax, ay) and strength `alpha` (1..255), over `footprint` (its
// bounds cut to the canvas).
struct Placed {
    const Stamp* stamp = nullptr;
    int ax = 0, ay = 0, alpha = 255;
    PixelRect footprint;
};

// Working storage reused from call to call, so steady frames allocate nothing.
struct ComposeScratch {
    struct Span {
        int stamp, x0, x1;
    };
    std::vector<int> reaching;     // the stamps that reach the area
    std::vector<int> covered;      // the row's opaque intervals so far, as x0, x1 pairs
    std::vector<int> merged;
    std::vector<Span> visible;     // the row's visible parts, the topmost stamp's first
};

// Clears `area` of `canvas` to 0x00RRGGBB and puts `placed` down in order within it.
void PutAll(std::span<const Placed> placed, std::uint32_t rgb, Canvas& canvas, const PixelRect& area,
            ComposeScratch& scratch);

}  // namespace cr::soft
