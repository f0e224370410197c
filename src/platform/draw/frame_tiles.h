#pragma once
// Which parts of a frame change from one Paint to the next. The frame is cut into tiles of TILE x TILE
// pixels, and each tile gets a hash of everything that is drawn over it, in order: the background, then
// every stamp that reaches it with its place and strength. A tile whose hash is the one it had last frame
// shows the same pixels as then, so a canvas that kept the last frame needs drawing only in the others:
// in a steady game the balls, their trails and the HUD's moving parts, not the background and the ring.

#include <cstdint>
#include <vector>

#include "platform/draw/soft_raster.h"

namespace cr::soft {

class FrameTiles {
public:
    static constexpr int TILE = 32;

    // Starts a frame of width x height pixels; `seed` stands for what lies under every stamp.
    void Begin(int width, int height, std::uint64_t seed);
    // Something identified by `id` is drawn over `area` (already cut to the frame).
    void Add(const PixelRect& area, std::uint64_t id);
    // A stamp identified by `id` with its top-left pixel at (left, top) is drawn within `area` (its
    // footprint): only the tiles its rows' pixels that are not clear reach.
    void Add(const Stamp& stamp, int left, int top, const PixelRect& area, std::uint64_t id);
    // Ends the frame: the tiles that differ from the last frame's as rectangles (adjoining tiles of a
    // row in one, and rows of the same span in one), or the whole frame when `kept` is false (the canvas
    // does not hold the last frame) or the frame's size changed.
    void Finish(bool kept, std::vector<PixelRect>& changed);
    // Forgets the last frame: the next Finish reports everything.
    void Forget() { last_.clear(); }

private:
    int width_ = 0, height_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint64_t> hashes_;  // this frame's, row by row
    std::vector<std::uint64_t> last_;    // the last frame's; empty when there is none to compare with
    int lastWidth_ = 0, lastHeight_ = 0;
    struct Run {
        int x0, x1;
        std::size_t rect;
    };
    std::vector<Run> above_, here_;  // reused while merging rows
};

// A hash of the numbers that say how a stamp is put down.
std::uint64_t PutId(std::uint64_t serial, int ax, int ay, int alpha);

}  // namespace cr::soft
