#include "platform/draw/soft_compose.h"

#include <algorithm>

#include "platform/draw/soft_blend.h"

namespace cr::soft {
namespace {

// One row of a stamp in frame columns: its pixels that are not clear, [b, e), and the opaque run
// [ob, oe) that is a copy (empty unless at full strength).
struct RowSpan {
    int b = 0, e = 0, ob = 0, oe = 0;
};

RowSpan SpanAt(const Placed& p, int y) {
    const Stamp& s = *p.stamp;
    const int left = p.ax + s.x, j = y - (p.ay + s.y);
    RowSpan r{left, left + s.width, left, left};
    if (s.rows.size() == static_cast<std::size_t>(s.height)) {
        const Stamp::Row& row = s.rows[static_cast<std::size_t>(j)];
        r = {left + row.begin, left + row.end, left + row.opaqueBegin, left + row.opaqueEnd};
    } else if (s.opaque) {
        r.oe = r.e;
    }
    if (p.alpha != 255) r.ob = r.oe = r.b;
    return r;
}

// Adds [x0, x1) to a sorted list of disjoint intervals (pairs), merging what touches.
void Cover(std::vector<int>& covered, std::vector<int>& merged, int x0, int x1) {
    if (x0 >= x1) return;
    merged.clear();
    bool placed = false;
    for (std::size_t i = 0; i < covered.size(); i += 2) {
        const int a = covered[i], b = covered[i + 1];
        if (b < x0) {
            merged.insert(merged.end(), {a, b});
        } else if (a > x1) {
            if (!placed) merged.insert(merged.end(), {x0, x1});
            placed = true;
            merged.insert(merged.end(), {a, b});
        } else {
            x0 = std::min(x0, a);
            x1 = std::max(x1, b);
        }
    }
    if (!placed) merged.insert(merged.end(), {x0, x1});
    std::swap(covered, merged);
}

// Calls out(x0, x1) for the parts of [x0, x1) outside the covered intervals.
template <typename Out>
void Uncovered(const std::vector<int>& covered, int x0, int x1, Out&& out) {
    for (std::size_t i = 0; i < covered.size() && x0 < x1; i += 2) {
        if (covered[i + 1] <= x0) continue;
        if (covered[i] >= x1) break;
        if (covered[i] > x0) out(x0, covered[i]);
        x0 = std::max(x0, covered[i + 1]);
    }
    if (x0 < x1) out(x0, x1);
}

}  // namespace

void PutAll(std::span<const Placed> placed, std::uint32_t rgb, Canvas& canvas, const PixelRect& area,
            ComposeScratch& scratch) {
    const PixelRect clip = area.Within({0, 0, canvas.width, canvas.height});
    if (clip.Empty()) return;
    scratch.reaching.clear();
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (!placed[i].footprint.Within(clip).Empty()) scratch.reaching.push_back(static_cast<int>(i));
    const std::uint32_t background = rgb & 0x00FFFFFFu;
    for (int y = clip.y0; y < clip.y1; ++y) {
        std::uint32_t* dst = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride;
        // From the top down: what of each stamp shows, until the row is covered whole.
        scratch.covered.clear();
        scratch.visible.clear();
        bool whole = false;
        for (auto it = scratch.reaching.rbegin(); it != scratch.reaching.rend() && !whole; ++it) {
            const Placed& p = placed[static_cast<std::size_t>(*it)];
            if (y < p.footprint.y0 || y >= p.footprint.y1) continue;
            RowSpan r = SpanAt(p, y);
            r.b = std::max(r.b, clip.x0);
            r.e = std::min(r.e, clip.x1);
            if (r.b >= r.e) continue;
            Uncovered(scratch.covered, r.b, r.e, [&](int x0, int x1) { scratch.visible.push_back({*it, x0, x1}); });
            Cover(scratch.covered, scratch.merged, std::max(r.ob, r.b), std::min(r.oe, r.e));
            whole = scratch.covered.size() == 2 && scratch.covered[0] <= clip.x0 && scratch.covered[1] >= clip.x1;
        }
        // The background where nothing covers it, then the stamps from the bottom up.
        if (!whole) Uncovered(scratch.covered, clip.x0, clip.x1, [&](int x0, int x1) { std::fill(dst + x0, dst + x1, background); });
        for (auto v = scratch.visible.rbegin(); v != scratch.visible.rend(); ++v) {
            const Placed& p = placed[static_cast<std::size_t>(v->stamp)];
            const Stamp& s = *p.stamp;
            const int left = p.ax + s.x;
            const std::uint32_t* line = &s.pixels[static_cast<std::size_t>(y - (p.ay + s.y)) * static_cast<std::size_t>(s.width)];
            auto src = [&](int x) { return line + (x - left); };
            const RowSpan r = SpanAt(p, y);
            const int ob = std::clamp(r.ob, v->x0, v->x1), oe = std::clamp(r.oe, ob, v->x1);
            const auto k = static_cast<std::uint32_t>(p.alpha);
            if (ob == oe) {
                BlendRow(src(v->x0), dst + v->x0, static_cast<std::size_t>(v->x1 - v->x0), k);
                continue;
            }
            BlendRow(src(v->x0), dst + v->x0, static_cast<std::size_t>(ob - v->x0), k);
            std::copy(src(ob), src(oe), dst + ob);
            BlendRow(src(oe), dst + oe, static_cast<std::size_t>(v->x1 - oe), k);
        }
    }
}

}  // namespace cr::soft
