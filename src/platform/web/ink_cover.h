#pragma once
// Where a picture has ink. SwiftShader (a browser without a GPU) pays for every textured fragment, clear
// ones too, and the ring's halo and track are mostly empty squares. A picture's clear cells are left out
// of its quad: a cell counts as clear when neither its texels nor the one-texel border that bilinear
// filtering reaches from inside it hold any alpha, so what is left out would have added nothing.

#include <vector>

#include "platform/image.h"
#include "platform/math.h"

namespace cr::web {

// A grid of cells over the image (v = 0 at its bottom row, as texture coordinates run). The cells are
// drawn one by one on the grid's own corners, never merged: merged cells would put a corner of one in
// the middle of another's edge, and rounding opens pinholes along such a seam.
struct InkCover {
    int width = 0, height = 0;  // texels
    int cell = 16;              // texels a side (the last row and column may be narrower)
    int cols = 0, rows = 0;
    std::vector<int> cells;     // the inked cells, row by row from the bottom: index = row * cols + col
    bool whole = true;          // every cell is inked: nothing to leave out
};

InkCover FindInk(const Image& image, int cell = 16);

// The parts of a quad (corners along the texture's u then v edges, a parallelogram) that show `ink`,
// as quads of the same form with their texture coordinates; appended to `outCorners` and `outUvs`, four
// a quad.
// `uv` are the quad's corners' texture coordinates. False (nothing added) when the quad is not a
// parallelogram lined up with its texture, which is then drawn whole.
bool InkQuads(const Vec2 (&corners)[4], const Vec2 (&uv)[4], const InkCover& ink, std::vector<Vec2>& outCorners,
              std::vector<Vec2>& outUvs);

}  // namespace cr::web
