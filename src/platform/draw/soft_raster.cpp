#include "platform/draw/soft_raster.h"

#include "platform/draw/soft_blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cr::soft {
namespace {

constexpr std::uint32_t RED_BLUE = 0x00FF00FFu;

// a * b / 255, rounded, for bytes.
inline std::uint32_t MulByte(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// (a * (256 - w) + b * w) / 256 for every channel (w in 0..256): exactly a where a and b agree.
inline std::uint32_t Lerp256(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t rb = (((a & RED_BLUE) * (256 - w) + (b & RED_BLUE) * w) >> 8) & RED_BLUE;
    const std::uint32_t ag = (((a >> 8) & RED_BLUE) * (256 - w) + ((b >> 8) & RED_BLUE) * w) & ~RED_BLUE;
    return rb | ag;
}

// Every channel of a packed pixel times k / 255 (k in 0..255).
inline std::uint32_t ScaleByte(std::uint32_t p, std::uint32_t k) {
    std::uint32_t rb = (p & RED_BLUE) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & RED_BLUE)) >> 8) & RED_BLUE;
    std::uint32_t ag = ((p >> 8) & RED_BLUE) * k + 0x00800080u;
    ag = (ag + ((ag >> 8) & RED_BLUE)) & ~RED_BLUE;
    return rb | ag;
}

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The inverse of a placement's axes: screen pixels (from the anchor corner) to local units.
struct Inverse {
    Vec2 col0, col1;  // local = col0 * sx + col1 * sy
    bool ok = false;
    explicit Inverse(const Placement& at) {
        const float det = at.axisX.x * at.axisY.y - at.axisY.x * at.axisX.y;
        if (std::fabs(det) < 1e-12f) return;
        const float k = 1.0f / det;
        col0 = {at.axisY.y * k, -at.axisX.y * k};
        col1 = {-at.axisY.x * k, at.axisX.x * k};
        ok = true;
    }
    Vec2 Apply(float sx, float sy) const { return col0 * sx + col1 * sy; }
};

// Size of a screen pixel in local units (one number: edges fade over it).
float PixelInLocal(const Placement& at) {
    const float ax = std::hypot(at.axisX.x, at.axisX.y), ay = std::hypot(at.axisY.x, at.axisY.y);
    const float ppu = std::sqrt(ax * ay);
    return ppu > 0 ? 1.0f / ppu : 1.0f;
}

// A colour's bytes times a coverage, premultiplied.
inline std::uint32_t Covered(std::uint32_t r, std::uint32_t g, std::uint32_t b, float coverage) {
    const std::uint32_t a = static_cast<std::uint32_t>(coverage * 255.0f + 0.5f);
    return a << 24 | MulByte(r, a) << 16 | MulByte(g, a) << 8 | MulByte(b, a);
}

// Coverage of the half-plane on one side of the line along `dir` through the centre: the
// counter-clockwise side when `leftOf`, fading over one pixel centred on the line.
inline float SideCoverage(Vec2 dir, Vec2 p, float pixel, bool leftOf) {
    // Counter-clockwise of the ray is where the cross product dir x p is positive.
    const float cross = dir.x * p.y - dir.y * p.x;
    return Clamp01(0.5f + (leftOf ? cross : -cross) / pixel);
}

Vec2 Direction(float deg) {
    const float r = deg * DEG_TO_RAD;
    return {-std::sin(r), std::cos(r)};
}

// Coverage of the sector from `startDeg` counter-clockwise through `span` degrees (0 < span < 360).
inline float SectorCoverage(float startDeg, float span, Vec2 p, float pixel) {
    const float inStart = SideCoverage(Direction(startDeg), p, pixel, true);
    const float inEnd = SideCoverage(Direction(startDeg + span), p, pixel, false);
    // Up to half a turn the sector is where both sides agree; beyond, where either does.
    return span <= 180.0f ? std::min(inStart, inEnd) : std::max(inStart, inEnd);
}

// A ring's span in (0, 360), or 360 for a whole ring, or 0 for none.
float SpanOf(const Ring& ring) {
    const float span = ring.endDeg - ring.startDeg;
    if (std::fabs(span) >= 360.0f) return 360.0f;
    const float wrapped = std::fmod(span, 360.0f);
    return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

// Calls shade(local) for every pixel centre within the stamp's bounds and stores what it returns.
template <typename Shade>
void ForEachPixel(const Placement& at, Stamp& out, Shade&& shade) {
    const Inverse inv(at);
    if (!inv.ok || out.width <= 0 || out.height <= 0) {
        out.width = out.height = 0;
        out.pixels.clear();
        return;
    }
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    for (int j = 0; j < out.height; ++j) {
        const float sy = static_cast<float>(out.y + j) + 0.5f;
        Vec2 local = inv.Apply(static_cast<float>(out.x) + 0.5f, sy);
        std::uint32_t* row = &out.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(out.width)];
        for (int i = 0; i < out.width; ++i) {
            row[i] = shade(local);
            local = local + inv.col0;
        }
    }
}

// Bilinear sampling of a picture's region, clamped to its edge pixels so nothing beside the region
// bleeds in; the region's outline is cut by EdgeCoverage instead, one screen pixel wide whatever the
// magnification.
class Sampler {
public:
    Sampler(const Picture& p, const Rect& region)
        : p_(p),
          x0_(std::clamp(static_cast<int>(std::lround(region.x)), 0, std::max(p.width - 1, 0))),
          y0_(std::clamp(static_cast<int>(std::lround(region.y)), 0, std::max(p.height - 1, 0))),
          x1_(std::clamp(static_cast<int>(std::lround(region.x + region.w)) - 1, x0_, std::max(p.width - 1, 0))),
          y1_(std::clamp(static_cast<int>(std::lround(region.y + region.h)) - 1, y0_, std::max(p.height - 1, 0))) {}

    bool Empty() const { return p_.pixels.empty(); }

    // At picture coordinates less half a pixel (so pixel centres are whole), in 16.16 fixed point.
    std::uint32_t At(std::int32_t fx, std::int32_t fy) const {
        const auto wx = static_cast<std::uint32_t>((fx >> 8) & 0xFF);
        const auto wy = static_cast<std::uint32_t>((fy >> 8) & 0xFF);
        const int x = fx >> 16, y = fy >> 16;  // arithmetic shifts: the floor, also below zero
        const int xa = std::clamp(x, x0_, x1_), xb = std::clamp(x + 1, x0_, x1_);
        const int ya = std::clamp(y, y0_, y1_), yb = std::clamp(y + 1, y0_, y1_);
        const std::uint32_t top = Lerp256(Texel(xa, ya), Texel(xb, ya), wx);
        const std::uint32_t bottom = Lerp256(Texel(xa, yb), Texel(xb, yb), wx);
        return Lerp256(top, bottom, wy);
    }

private:
    std::uint32_t Texel(int x, int y) const {
        return p_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p_.width) + static_cast<std::size_t>(x)];
    }
    const Picture& p_;
    int x0_, y0_, x1_, y1_;  // inclusive
};

// How much of a pixel at a local point lies inside the placement's rectangle: each side fades over
// one screen pixel centred on it, however the rectangle is turned or scaled.
class EdgeCoverage {
public:
    explicit EdgeCoverage(const Placement& at) : r_(at.local) {
        const Inverse inv(at);
        // Screen pixels per local unit across lines of constant x (and y).
        const float gx = std::hypot(inv.col0.x, inv.col1.x), gy = std::hypot(inv.col0.y, inv.col1.y);
        kx_ = gx > 0 ? 1.0f / gx : 0.0f;
        ky_ = gy > 0 ? 1.0f / gy : 0.0f;
    }
    // Local units beyond the rectangle where the fade ends, across x and across y.
    float MarginX() const { return kx_ > 0 ? 0.5f / kx_ : 0.0f; }
    float MarginY() const { return ky_ > 0 ? 0.5f / ky_ : 0.0f; }
    float At(Vec2 p) const {
        const float dx = std::min(p.x - r_.x, r_.x + r_.w - p.x) * kx_;
        const float dy = std::min(p.y - r_.y, r_.y + r_.h - p.y) * ky_;
        return Clamp01(0.5f + dx) * Clamp01(0.5f + dy);
    }

private:
    Rect r_;
    float kx_, ky_;
};

// Maps local units onto a region of a picture (x right, y down).
struct RegionMap {
    float u0, v0, du, dv;  // u = u0 + local.x * du, v = v0 + local.y * dv
    RegionMap(const Rect& region, const Rect& local)
        : u0(region.x - local.x * region.w / local.w),
          v0(region.y + (local.y + local.h) * region.h / local.h),
          du(region.w / local.w),
          dv(-region.h / local.h) {}
};

inline std::uint32_t Tinted(std::uint32_t p, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (p & 0xFF000000u) | MulByte((p >> 16) & 0xFF, r) << 16 | MulByte((p >> 8) & 0xFF, g) << 8 |
           MulByte(p & 0xFF, b);
}

}  // namespace

void Stamp::Seal() {
    // The clear border (every stamp has a pixel of margin for soft edges) is cut away, so putting
    // the stamp down skips it, and a picture opaque to its edges is copied.
    const auto w0 = static_cast<std::size_t>(width);
    rows.resize(static_cast<std::size_t>(std::max(height, 0)));
    int x0 = width, x1 = 0, y0 = height, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* p = &pixels[static_cast<std::size_t>(y) * w0];
        int b = 0, e = width;
        while (b < e && p[b] == 0) ++b;
        while (e > b && p[e - 1] == 0) --e;
        rows[static_cast<std::size_t>(y)] = {b, e, 0, 0};
        if (b == e) continue;
        x0 = std::min(x0, b);
        x1 = std::max(x1, e);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (y1 < 0) {
        width = height = 0;
        pixels.clear();
        rows.clear();
        opaque = false;
        return;
    }
    const int w = x1 - x0, h = y1 - y0 + 1;
    if (w != width || h != height) {
        for (int y = 0; y < h; ++y)
            std::copy_n(&pixels[static_cast<std::size_t>(y + y0) * w0 + static_cast<std::size_t>(x0)], w,
                        &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)]);
        pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        std::copy_n(rows.begin() + y0, h, rows.begin());
        rows.resize(static_cast<std::size_t>(h));
        x += x0;
        y += y0;
        width = w;
        height = h;
    }
    opaque = true;
    for (int y = 0; y < h; ++y) {
        Row& r = rows[static_cast<std::size_t>(y)];
        const std::uint32_t* p = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
        if (r.begin < r.end) {
            r.begin -= x0;
            r.end -= x0;
        } else {
            r.begin = r.end = 0;
        }
        // The longest run of opaque pixels.
        for (int i = r.begin; i < r.end;) {
            if (p[i] < 0xFF000000u) {
                ++i;
                continue;
            }
            int j = i + 1;
            while (j < r.end && p[j] >= 0xFF000000u) ++j;
            if (j - i > r.opaqueEnd - r.opaqueBegin) {
                r.opaqueBegin = i;
                r.opaqueEnd = j;
            }
            i = j;
        }
        opaque = opaque && r.opaqueBegin == 0 && r.opaqueEnd == w;
    }
}

void PictureOf(const Image& image, Picture& out) {
    out.width = image.Width();
    out.height = image.Height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        std::uint32_t* row = &out.pixels[static_cast<std::size_t>(out.height - 1 - y) * static_cast<std::size_t>(out.width)];
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            const std::uint32_t a = p[3];
            row[x] = a << 24 | MulByte(p[0], a) << 16 | MulByte(p[1], a) << 8 | MulByte(p[2], a);
        }
    }
}

void HalfOf(const Picture& in, Picture& out) {
    out.width = std::max(1, (in.width + 1) / 2);
    out.height = std::max(1, (in.height + 1) / 2);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    auto at = [&](int x, int y) {
        x = std::min(x, in.width - 1);
        y = std::min(y, in.height - 1);
        return in.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(in.width) + static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const std::uint32_t p[4] = {at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1),
                                        at(2 * x + 1, 2 * y + 1)};
            std::uint32_t sum[4] = {2, 2, 2, 2};  // rounds the mean
            for (std::uint32_t q : p)
                for (int c = 0; c < 4; ++c) sum[c] += (q >> (8 * c)) & 0xFF;
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] =
                (sum[3] / 4) << 24 | (sum[2] / 4) << 16 | (sum[1] / 4) << 8 | (sum[0] / 4);
        }
    }
}

void StampBounds(const Placement& at, Stamp& out) {
    const Rect& l = at.local;
    const Vec2 corners[4] = {{l.x, l.y}, {l.x + l.w, l.y}, {l.x + l.w, l.y + l.h}, {l.x, l.y + l.h}};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vec2 c : corners) {
        const Vec2 s = at.axisX * c.x + at.axisY * c.y;
        minX = std::min(minX, s.x);
        minY = std::min(minY, s.y);
        maxX = std::max(maxX, s.x);
        maxY = std::max(maxY, s.y);
    }
    // Bounded so a wild transform cannot ask for a stamp larger than any screen.
    constexpr float LIMIT = 16384;
    minX = std::clamp(minX, -LIMIT, LIMIT);
    minY = std::clamp(minY, -LIMIT, LIMIT);
    maxX = std::clamp(maxX, -LIMIT, LIMIT);
    maxY = std::clamp(maxY, -LIMIT, LIMIT);
    out.x = static_cast<int>(std::floor(minX)) - 1;
    out.y = static_cast<int>(std::floor(minY)) - 1;
    out.width = static_cast<int>(std::ceil(maxX)) + 1 - out.x;
    out.height = static_cast<int>(std::ceil(maxY)) + 1 - out.y;
}

namespace {

// 16.16 fixed point, kept within what the sampler can take (pictures are far smaller).
std::int32_t Fixed(float v) { return static_cast<std::int32_t>(std::lround(std::clamp(v, -30000.0f, 30000.0f) * 65536.0f)); }

// Narrows [i0, i1) to the pixels whose coordinate a0 + i * da lies within (lo, hi).
void Within(float a0, float da, float lo, float hi, int& i0, int& i1) {
    if (std::fabs(da) < 1e-12f) {
        if (a0 <= lo || a0 >= hi) i1 = i0;
        return;
    }
    float t0 = (lo - a0) / da, t1 = (hi - a0) / da;
    if (t0 > t1) std::swap(t0, t1);
    const float limit = static_cast<float>(i1) + 1;
    i0 = std::max(i0, static_cast<int>(std::floor(std::clamp(t0, -1.0f, limit))));
    i1 = std::min(i1, static_cast<int>(std::ceil(std::clamp(t1, -1.0f, limit))) + 1);
}

}  // namespace

void SamplePicture(const Picture& picture, const Rect& region, const Placement& at, Color tint, Stamp& out) {
    const Sampler sampler(picture, region);
    const RegionMap map(region, at.local);
    const std::uint32_t rgb = PackRgb(tint);
    const std::uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    const bool white = rgb == 0x00FFFFFFu;
    const EdgeCoverage edge(at);
    const Inverse inv(at);
    if (sampler.Empty() || !inv.ok || out.width <= 0 || out.height <= 0)
        return ForEachPixel(at, out, [](Vec2) { return 0u; });
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    // Row by row, only over the pixels the turned rectangle reaches, stepping the picture
    // coordinates in fixed point: this is what runs for every segment while the ring turns.
    const Rect& l = at.local;
    const float mx = edge.MarginX(), my = edge.MarginY();
    const Vec2 step = inv.col0;
    const std::int32_t du = Fixed(step.x * map.du), dv = Fixed(step.y * map.dv);
    for (int j = 0; j < out.height; ++j) {
        const Vec2 first = inv.Apply(static_cast<float>(out.x) + 0.5f, static_cast<float>(out.y + j) + 0.5f);
        int i0 = 0, i1 = out.width;
        Within(first.x, step.x, l.x - mx, l.x + l.w + mx, i0, i1);
        Within(first.y, step.y, l.y - my, l.y + l.h + my, i0, i1);
        i0 = std::max(i0, 0);
        i1 = std::min(i1, out.width);
        if (i0 >= i1) continue;
        Vec2 local = first + step * static_cast<float>(i0);
        std::int32_t u = Fixed(map.u0 + local.x * map.du - 0.5f), v = Fixed(map.v0 + local.y * map.dv - 0.5f);
        std::uint32_t* row = &out.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(out.width)];
        for (int i = i0; i < i1; ++i, local = local + step, u += du, v += dv) {
            const float c = edge.At(local);
            if (c <= 0) continue;
            std::uint32_t p = sampler.At(u, v);
            if (p == 0) continue;
            if (!white) p = Tinted(p, r, g, b);
            row[i] = c >= 1 ? p : ScaleByte(p, static_cast<std::uint32_t>(c * 255.0f + 0.5f));
        }
    }
}

float RingCoverage(const Ring& ring, Vec2 p, float pixel) {
    const float d = std::hypot(p.x, p.y);
    float radial = Clamp01(0.5f + (ring.outer - d) / pixel);
    if (ring.inner > 0) radial = std::max(0.0f, radial + Clamp01(0.5f + (d - ring.inner) / pixel) - 1.0f);
    if (radial <= 0) return 0;
    const float span = SpanOf(ring);
    if (span >= 360.0f) return radial;
    if (span <= 0) return 0;
    return radial * SectorCoverage(ring.startDeg, span, p, pixel);
}

Rect RingBox(const Ring& ring) {
    const float o = ring.outer;
    const float span = SpanOf(ring);
    if (span >= 360.0f) return {-o, -o, 2 * o, 2 * o};
    float start = std::fmod(ring.startDeg, 360.0f);
    if (start < 0) start += 360.0f;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    auto add = [&](Vec2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    };
    // The corners of the sector, and the outer rim wherever the sector crosses a quarter (top, left,
    // bottom, right), which is where the rim reaches furthest.
    for (float r : {std::max(ring.inner, 0.0f), o}) {
        add(Direction(start) * r);
        add(Direction(start + span) * r);
    }
    for (int q = 0; q < 8; ++q) {
        const float at = 90.0f * static_cast<float>(q);
        if (at >= start && at <= start + span) add(Direction(at) * o);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float PanelCoverage(const Panel& panel, Vec2 p, float pixel) {
    const float hw = panel.width * 0.5f, hh = panel.height * 0.5f;
    const float r = std::clamp(panel.radius, 0.0f, std::min(hw, hh));
    // Signed distance to the rounded rectangle: negative inside.
    const float qx = std::fabs(p.x) - (hw - r), qy = std::fabs(p.y) - (hh - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float distance = outside + std::min(std::max(qx, qy), 0.0f) - r;
    float c = Clamp01(0.5f - distance / pixel);
    if (c <= 0 || panel.amount >= 1) return c;
    if (panel.amount <= 0) return 0;
    if (!panel.radial) return c * Clamp01(0.5f + (-hw + panel.width * panel.amount - p.x) / pixel);
    // Clockwise from the top through `amount` of a turn is, counter-clockwise, the sector that ends
    // at the top and starts that much before it.
    const float span = 360.0f * panel.amount;
    return c * SectorCoverage(-span, span, p, pixel);
}

namespace {

// A stamp of one colour over the coverage `coverage(local, pixel)` gives.
template <typename Coverage>
void StampCovered(const Placement& at, Color color, Stamp& out, Coverage&& coverage) {
    const float pixel = PixelInLocal(at);
    const std::uint32_t rgb = PackRgb(color);
    ForEachPixel(at, out, [&](Vec2 local) {
        const float c = coverage(local, pixel);
        return c > 0 ? Covered(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, c) : 0u;
    });
}

}  // namespace

void StampRing(const Ring& ring, const Placement& at, Color color, Stamp& out) {
    StampCovered(at, color, out, [&](Vec2 p, float pixel) { return RingCoverage(ring, p, pixel); });
}

void StampPanel(const Panel& panel, const Placement& at, Color color, Stamp& out) {
    StampCovered(at, color, out, [&](Vec2 p, float pixel) { return PanelCoverage(panel, p, pixel); });
}

void StampPicturePanel(const Picture& picture, const Rect& region, const Panel& panel, const Placement& at,
                       Color tint, Stamp& out) {
    const float pixel = PixelInLocal(at);
    const Sampler sampler(picture, region);
    const RegionMap map(region, at.local);
    const std::uint32_t rgb = PackRgb(tint);
    const std::uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // The panel is the picture's rectangle, so its coverage also cuts the picture's outline.
    if (sampler.Empty()) return ForEachPixel(at, out, [](Vec2) { return 0u; });
    ForEachPixel(at, out, [&](Vec2 local) {
        const float c = PanelCoverage(panel, local, pixel);
        if (c <= 0) return 0u;
        std::uint32_t p = sampler.At(Fixed(map.u0 + local.x * map.du - 0.5f), Fixed(map.v0 + local.y * map.dv - 0.5f));
        if (p == 0) return 0u;
        p = Tinted(p, r, g, b);
        return c >= 1 ? p : ScaleByte(p, static_cast<std::uint32_t>(c * 255.0f + 0.5f));
    });
}

PixelRect Footprint(const Stamp& stamp, int ax, int ay, const Canvas& canvas) {
    const int left = ax + stamp.x, top = ay + stamp.y;
    return PixelRect{left, top, left + stamp.width, top + stamp.height}.Within({0, 0, canvas.width, canvas.height});
}

namespace {

// Puts the stamp's rows within `clip` down; with `fill`, first clears what the stamp does not cover
// opaquely (every pixel of `clip`, the rows beside the stamp included).
void PutRows(const Stamp& stamp, int ax, int ay, int alpha, Canvas& canvas, const PixelRect& area,
             const std::uint32_t* fill) {
    const PixelRect clip = area.Within({0, 0, canvas.width, canvas.height});
    if (clip.Empty()) return;
    const auto k = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
    const int left = ax + stamp.x, top = ay + stamp.y;
    const bool drawn = k > 0 && !stamp.pixels.empty();
    const PixelRect on = drawn ? Footprint(stamp, ax, ay, canvas).Within(clip) : PixelRect{};
    auto row = [&](int y) { return canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride; };
    auto clear = [&](std::uint32_t* r, int from, int to) {
        if (from < to) std::fill(r + from, r + to, *fill & 0x00FFFFFFu);
    };
    if (fill) {
        // Rows of the clip above and below the stamp.
        for (int y = clip.y0; y < clip.y1; ++y)
            if (on.Empty() || y < on.y0 || y >= on.y1) clear(row(y), clip.x0, clip.x1);
    }
    if (on.Empty()) return;
    const bool whole = stamp.rows.size() != static_cast<std::size_t>(stamp.height);
    for (int y = on.y0; y < on.y1; ++y) {
        const int j = y - top;
        const std::uint32_t* line = &stamp.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(stamp.width)];
        auto src = [&](int x) { return line + (x - left); };
        std::uint32_t* dst = row(y);
        // In frame columns: the row's pixels that are not clear, and the opaque run within them.
        int b = left, e = left + stamp.width, ob = 0, oe = 0;
        if (whole) {
            if (stamp.opaque) {
                ob = b;
                oe = e;
            }
        } else {
            const Stamp::Row& r = stamp.rows[static_cast<std::size_t>(j)];
            b = left + r.begin;
            e = left + r.end;
            ob = left + r.opaqueBegin;
            oe = left + r.opaqueEnd;
        }
        b = std::max(b, clip.x0);
        e = std::min(e, clip.x1);
        if (b >= e) {
            if (fill) clear(dst, clip.x0, clip.x1);
            continue;
        }
        // Only at full strength is an opaque pixel a copy.
        if (k != 255) ob = oe = e;
        ob = std::clamp(ob, b, e);
        oe = std::clamp(oe, ob, e);
        if (ob == oe) ob = oe = e;
        if (fill) {
            clear(dst, clip.x0, ob);
            clear(dst, oe, clip.x1);
        }
        BlendRow(src(b), dst + b, static_cast<std::size_t>(ob - b), k);
        std::copy(src(ob), src(oe), dst + ob);
        BlendRow(src(oe), dst + oe, static_cast<std::size_t>(e - oe), k);
    }
}

}  // namespace

void Put(const Stamp& stamp, int ax, int ay, int alpha, Canvas& canvas) {
    Put(stamp, ax, ay, alpha, canvas, {0, 0, canvas.width, canvas.height});
}

void Put(const Stamp& stamp, int ax, int ay, int alpha, Canvas& canvas, const PixelRect& clip) {
    if (alpha <= 0 || stamp.pixels.empty()) return;
    PutRows(stamp, ax, ay, alpha, canvas, clip, nullptr);
}

void PutOnFill(const Stamp& stamp, int ax, int ay, int alpha, std::uint32_t rgb, Canvas& canvas, const PixelRect& clip) {
    PutRows(stamp, ax, ay, alpha, canvas, clip, &rgb);
}

void Fill(Canvas& canvas, std::uint32_t rgb) { Fill(canvas, rgb, {0, 0, canvas.width, canvas.height}); }

void Fill(Canvas& canvas, std::uint32_t rgb, const PixelRect& area) {
    const PixelRect clip = area.Within({0, 0, canvas.width, canvas.height});
    for (int y = clip.y0; y < clip.y1; ++y) {
        std::uint32_t* row = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride;
        std::fill(row + clip.x0, row + clip.x1, rgb & 0x00FFFFFFu);
    }
}

std::uint32_t PackRgb(Color c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

int AlphaByte(float a) { return static_cast<int>(Clamp01(a) * 255.0f + 0.5f); }

}  // namespace cr::soft
