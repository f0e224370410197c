/*
 * Builds rounded rectangles as lists of points and cuts them for horizontal and radial fills. The
 * cuts take any outline that meets their conditions, and RadialChain relies on the top-centre
 * start that RoundedRectOutline gives. Each function clears its output before reading the outline,
 * so the two must not share storage.
 */
#include "platform/draw/outline.h"

#include <algorithm>
#include <cmath>

namespace cr {
namespace {

constexpr float TURN = 2.0f * PI;
constexpr float ARC_STEP_PIXELS = 3.0f;  // chord length on screen: short enough that no corner looks faceted

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

void PushDistinct(std::vector<Vec2>& out, Vec2 p) {
    // A repeated point would make an edge of zero length, which has no direction.
    if (!out.empty() && std::fabs(out.back().x - p.x) < 1e-6f && std::fabs(out.back().y - p.y) < 1e-6f) return;
    out.push_back(p);
}

// Clockwise angle from straight up, in [0, 2 pi).
float Sweep(Vec2 p) {
    // With x given first the angle runs from up towards the right: (1, 0) gives a quarter turn,
    // and (-1, 0) gives minus a quarter, which becomes three quarters.
    float a = std::atan2(p.x, p.y);
    if (a < 0) a += TURN;
    return a;
}

}  // namespace

void RoundedRectOutline(float width, float height, float radius, float pixelsPerUnit, std::vector<Vec2>& out) {
    out.clear();
    const float hw = width * 0.5f, hh = height * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
    // A corner under half a pixel is drawn sharp.
    const float arcPixels = r * pixelsPerUnit * PI * 0.5f;
    // A radius of 12 pixels has an arc of about 18.8, so 7 steps.
    const int steps =
        r * pixelsPerUnit < 0.5f ? 0 : std::clamp(static_cast<int>(std::ceil(arcPixels / ARC_STEP_PIXELS)), 2, 32);
    // Corner centres clockwise from top right, with the angle (counter-clockwise from +x) each arc starts at.
    const Vec2 centres[4] = {{hw - r, hh - r}, {hw - r, -hh + r}, {-hw + r, -hh + r}, {-hw + r, hh - r}};
    const float starts[4] = {PI * 0.5f, 0.0f, -PI * 0.5f, -PI};
    out.push_back({0, hh});
    for (int c = 0; c < 4; ++c) {
        if (steps == 0) {
            const Vec2 corner{c < 2 ? hw : -hw, (c == 0 || c == 3) ? hh : -hh};
            PushDistinct(out, corner);
            continue;
        }
        // Both ends of the arc are included; the straight sides are simply the gaps between one
        // arc's end and the next one's start.
        for (int i = 0; i <= steps; ++i) {
            const float a = starts[c] - PI * 0.5f * static_cast<float>(i) / static_cast<float>(steps);
            PushDistinct(out, centres[c] + Vec2{std::cos(a), std::sin(a)} * r);
        }
    }
    // With the radius at half the width the last arc ends on the top centre, already the first
    // point.
    if (out.size() > 1 && std::fabs(out.back().x) < 1e-6f && std::fabs(out.back().y - hh) < 1e-6f) out.pop_back();
}

void ClipRight(std::span<const Vec2> outline, float maxX, std::vector<Vec2>& out) {
    out.clear();
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        const bool aIn = a.x <= maxX, bIn = b.x <= maxX;
        if (aIn) PushDistinct(out, a);
        if (aIn != bIn) {
            // The ends lie on opposite sides of maxX, so the divisor is not zero. From x 0 to 4
            // with maxX 1, t is 0.25.
            const float t = (maxX - a.x) / (b.x - a.x);
            PushDistinct(out, {maxX, a.y + (b.y - a.y) * t});
        }
    }
    if (out.size() > 1 && std::fabs(out.back().x - out.front().x) < 1e-6f &&
        std::fabs(out.back().y - out.front().y) < 1e-6f)
        out.pop_back();
}

void RadialChain(std::span<const Vec2> outline, float fraction, std::vector<Vec2>& out) {
    out.clear();
    if (outline.empty() || fraction <= 0) return;
    const float limit = std::min(fraction, 1.0f) * TURN;
    const Vec2 hand{std::sin(limit), std::cos(limit)};
    out.push_back(outline[0]);
    const std::size_t n = outline.size();
    for (std::size_t i = 1; i <= n; ++i) {
        const Vec2 p = outline[i - 1], q = outline[i % n];
        // The last edge returns to the first point, whose angle would read as 0, so a full turn
        // stands in for it.
        const float sweep = i == n ? TURN : Sweep(q);
        if (sweep <= limit) {
            PushDistinct(out, q);
            continue;
        }
        // The hand stops inside this edge: where the edge meets the hand's line.
        const float den = Cross(hand, q - p);
        // Solves for the point where the cross product with the hand is zero. Hand (1, 0) and the
        // edge from (2, 1) to (2, -1) give -1 / -2 = 0.5, the point (2, 0).
        const float t = std::fabs(den) > 1e-12f ? std::clamp(-Cross(hand, p) / den, 0.0f, 1.0f) : 0.0f;
        PushDistinct(out, p + (q - p) * t);
        return;
    }
}

}  // namespace cr
