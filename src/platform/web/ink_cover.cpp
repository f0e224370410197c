#include "platform/web/ink_cover.h"

#include <algorithm>
#include <cmath>

namespace cr::web {
namespace {

// Exact at both ends, so a quad's own corners come back unchanged.
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    if (t == 0) return a;
    if (t == 1) return b;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

InkCover FindInk(const Image& image, int cell) {
    InkCover out;
    const int w = image.Width(), h = image.Height();
    cell = std::max(1, cell);
    if (w <= 0 || h <= 0) return out;
    const int cols = (w + cell - 1) / cell, rows = (h + cell - 1) / cell;
    // A texel with alpha counts for its own cell and, through filtering, for cells a texel away.
    std::vector<char> inked(static_cast<std::size_t>(cols) * rows, 0);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = image.Pixel(0, y);
        for (int x = 0; x < w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            const int cx0 = std::max(0, (x - 1) / cell), cx1 = std::min(cols - 1, (x + 1) / cell);
            const int cy0 = std::max(0, (y - 1) / cell), cy1 = std::min(rows - 1, (y + 1) / cell);
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx) inked[static_cast<std::size_t>(cy) * cols + cx] = 1;
        }
    }
    out.width = w;
    out.height = h;
    out.cell = cell;
    out.cols = cols;
    out.rows = rows;
    for (int i = 0; i < cols * rows; ++i)
        if (inked[static_cast<std::size_t>(i)]) out.cells.push_back(i);
    out.whole = static_cast<int>(out.cells.size()) == cols * rows;
    return out;
}

bool InkQuads(const Vec2 (&c)[4], const Vec2 (&uv)[4], const InkCover& ink, std::vector<Vec2>& outCorners,
              std::vector<Vec2>& outUvs) {
    // Texture coordinates must run along the quad's edges: u along the first, v along the last.
    if (uv[0].y != uv[1].y || uv[1].x != uv[2].x || uv[2].y != uv[3].y || uv[3].x != uv[0].x) return false;
    const float du = uv[1].x - uv[0].x, dv = uv[3].y - uv[0].y;
    if (du == 0 || dv == 0) return false;
    // A parallelogram (an affine picture of the rectangle), so that inner points map linearly.
    const Vec2 opposite{c[1].x + c[3].x - c[0].x, c[1].y + c[3].y - c[0].y};
    if (std::fabs(opposite.x - c[2].x) > 0.01f || std::fabs(opposite.y - c[2].y) > 0.01f) return false;
    const float uLo = std::min(uv[0].x, uv[1].x), uHi = std::max(uv[0].x, uv[1].x);
    const float vLo = std::min(uv[0].y, uv[3].y), vHi = std::max(uv[0].y, uv[3].y);
    // Grid lines in texture coordinates, cut to the quad's own; the quad's own edges where they reach
    // them, so edge pixels fall as they did for the whole quad.
    const auto gridU = [&](int i) {
        return std::clamp(static_cast<float>(std::min(ink.width, i * ink.cell)) / static_cast<float>(ink.width), uLo, uHi);
    };
    const auto gridV = [&](int j) {
        return std::clamp(static_cast<float>(std::min(ink.height, j * ink.cell)) / static_cast<float>(ink.height), vLo,
                          vHi);
    };
    const auto s = [&](float u) { return u == uv[0].x ? 0.0f : u == uv[1].x ? 1.0f : (u - uv[0].x) / du; };
    const auto t = [&](float v) { return v == uv[0].y ? 0.0f : v == uv[3].y ? 1.0f : (v - uv[0].y) / dv; };
    // Every cell computes a shared corner from the same grid numbers, so neighbours meet exactly.
    const auto at = [&](float u, float v) {
        const float su = s(u), tv = t(v);
        return Lerp(Lerp(c[0], c[1], su), Lerp(c[3], c[2], su), tv);
    };
    for (int index : ink.cells) {
        const int col = index % ink.cols, row = index / ink.cols;
        const float u0 = gridU(col), u1 = gridU(col + 1), v0 = gridV(row), v1 = gridV(row + 1);
        if (u0 >= u1 || v0 >= v1) continue;
        const Vec2 tex[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (const Vec2& p : tex) {
            outCorners.push_back(at(p.x, p.y));
            outUvs.push_back(p);
        }
    }
    return true;
}

}  // namespace cr::web
