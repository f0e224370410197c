/*
 * Keeps one running hash per tile and turns the tiles that differ from the last frame into few
 * rectangles. Each frame needs Begin, then the Adds in painting order, then Finish, which compares
 * the hashes and keeps them as the next frame's reference.
 */
#include "platform/draw/frame_tiles.h"

#include <algorithm>
#include <utility>

namespace cr::soft {
namespace {

// Order matters: the same stamps in another order are another picture.
inline std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    // Multiplying carries a change only towards higher bits; the shift in the next line brings it
    // back down.
    h = (h + v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

}  // namespace

std::uint64_t PutId(std::uint64_t serial, int ax, int ay, int alpha) {
    std::uint64_t h = Mix(0x243F6A8885A308D3ull, serial);
    // The cast to 32 bits first keeps a negative ay from spreading its sign over the half that
    // holds ax.
    h = Mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(ax)) << 32 | static_cast<std::uint32_t>(ay));
    return Mix(h, static_cast<std::uint64_t>(alpha));
}

void FrameTiles::Begin(int width, int height, std::uint64_t seed) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounded up, so a partial tile counts: width 100 gives 4 columns, the last 4 pixels wide.
    columns_ = (width_ + TILE - 1) / TILE;
    rows_ = (height_ + TILE - 1) / TILE;
    hashes_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), Mix(seed, 1));
}

void FrameTiles::Add(const PixelRect& area, std::uint64_t id) {
    if (area.Empty()) return;
    // The upper tile is exclusive: pixels 30 to 70 give tiles 0 up to 3, so 0, 1 and 2.
    const int tx0 = std::max(area.x0, 0) / TILE, tx1 = std::min((area.x1 + TILE - 1) / TILE, columns_);
    const int ty0 = std::max(area.y0, 0) / TILE, ty1 = std::min((area.y1 + TILE - 1) / TILE, rows_);
    for (int ty = ty0; ty < ty1; ++ty) {
        std::uint64_t* row = &hashes_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns_)];
        for (int tx = tx0; tx < tx1; ++tx) row[tx] = Mix(row[tx], id);
    }
}

void FrameTiles::Add(const Stamp& stamp, int left, int top, const PixelRect& area, std::uint64_t id) {
    // Without one record per row the clear pixels are unknown, so the whole area counts.
    if (stamp.rows.size() != static_cast<std::size_t>(stamp.height)) return Add(area, id);
    for (int y0 = area.y0; y0 < area.y1;) {
        // Works in bands that end at tile borders, so each tile gets the id at most once: from y
        // 40 the band ends at 64.
        const int y1 = std::min((y0 / TILE + 1) * TILE, area.y1);
        // An inverted span to start with: if all rows of the band are clear, b stays at or above e
        // and nothing is added.
        int b = stamp.width, e = 0;
        for (int y = y0; y < y1; ++y) {
            // The area must lie within the stamp's rows, or this index leaves the array.
            const Stamp::Row& r = stamp.rows[static_cast<std::size_t>(y - top)];
            if (r.begin >= r.end) continue;
            b = std::min(b, r.begin);
            e = std::max(e, r.end);
        }
        if (b < e) Add(PixelRect{left + b, y0, left + e, y1}.Within(area), id);
        y0 = y1;
    }
}

void FrameTiles::Finish(bool kept, std::vector<PixelRect>& changed) {
    changed.clear();
    const bool compare = kept && width_ == lastWidth_ && height_ == lastHeight_ && last_.size() == hashes_.size();
    if (!compare) {
        if (width_ > 0 && height_ > 0) changed.push_back({0, 0, width_, height_});
    } else {
        above_.clear();
        for (int ty = 0; ty < rows_; ++ty) {
            const std::size_t base = static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns_);
            const int y0 = ty * TILE, y1 = std::min(y0 + TILE, height_);
            here_.clear();
            std::size_t a = 0;  // the next run of the row above that may continue here
            for (int tx = 0; tx < columns_;) {
                if (hashes_[base + static_cast<std::size_t>(tx)] == last_[base + static_cast<std::size_t>(tx)]) {
                    ++tx;
                    continue;
                }
                int end = tx + 1;
                while (end < columns_ && hashes_[base + static_cast<std::size_t>(end)] != last_[base + static_cast<std::size_t>(end)])
                    ++end;
                const int x0 = tx * TILE, x1 = std::min(end * TILE, width_);
                while (a < above_.size() && above_[a].x0 < x0) ++a;
                if (a < above_.size() && above_[a].x0 == x0 && above_[a].x1 == x1) {
                    // The same span as the row above: that rectangle grows down.
                    changed[above_[a].rect].y1 = y1;
                    // Carries the same rectangle index on, so the next row can extend it again.
                    here_.push_back(above_[a]);
                } else {
                    changed.push_back({x0, y0, x1, y1});
                    // An index rather than a pointer, because changed may reallocate as it grows.
                    here_.push_back({x0, x1, changed.size() - 1});
                }
                tx = end;
            }
            // A row without changes leaves this empty, so rectangles never bridge a gap.
            std::swap(above_, here_);
        }
    }
    // Done even when nothing was compared, so the next frame has a reference.
    std::swap(last_, hashes_);
    lastWidth_ = width_;
    lastHeight_ = height_;
}

}  // namespace cr::soft
