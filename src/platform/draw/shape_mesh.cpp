#include "platform/draw/shape_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace cr {
namespace {

constexpr float ARC_STEP_PIXELS = 3.0f;
constexpr int MAX_SEGMENTS = 720;

float Length(Vec2 v) { return std::hypot(v.x, v.y); }
Vec2 Normalized(Vec2 v) {
    const float l = Length(v);
    return l > 1e-9f ? v * (1.0f / l) : Vec2{};
}
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

struct RingRadius {
    float radius;
    float alpha;
};

// Radii of the mesh's rings, inside out: each real edge becomes a fade from full to zero alpha that is
// one pixel wide (`px` item units) and centred on the edge. A band thinner than that fades in and out
// again at the alpha its coverage earns.
int RingRadii(float inner, float outer, float px, std::array<RingRadius, 4>& out) {
    const float h = px * 0.5f;
    if (outer - inner < px) {
        const float mid = (inner + outer) * 0.5f, cover = (outer - inner) / px;
        if (inner <= 0) {
            out[0] = {0, cover};
            out[1] = {mid + h, 0};
            return 2;
        }
        out[0] = {std::max(mid - h, 0.0f), 0};
        out[1] = {mid, cover};
        out[2] = {mid + h, 0};
        return 3;
    }
    if (inner <= 0) {
        out[0] = {0, 1};
        out[1] = {outer - h, 1};
        out[2] = {outer + h, 0};
        return 3;
    }
    out[0] = {std::max(inner - h, 0.0f), 0};
    out[1] = {inner + h, 1};
    out[2] = {outer - h, 1};
    out[3] = {outer + h, 0};
    return 4;
}

Vec2 OnCircle(float radius, float radians) { return {-std::sin(radians) * radius, std::cos(radians) * radius}; }

}  // namespace

std::uint32_t ShapeMesh::Vertex(Vec2 at, float alpha) {
    vertices.push_back({at, alpha});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void ShapeMesh::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void ShapeMesh::Clear() {
    vertices.clear();
    indices.clear();
}

void RingSectorMesh(const ItemTransform& xf, float inner, float outer, float startDeg, float endDeg, ShapeMesh& mesh) {
    mesh.Clear();
    const float ppu = xf.PixelsPerUnit();
    if (ppu <= 0 || outer <= 0 || outer <= inner) return;
    float span = endDeg - startDeg;
    const bool whole = std::fabs(span) >= 360.0f;
    if (!whole) {
        span = std::fmod(span, 360.0f);
        if (span < 0) span += 360.0f;
        if (span <= 0) return;
    } else {
        span = 360.0f;
    }
    std::array<RingRadius, 4> rings{};
    const float px = 1.0f / ppu;
    const int ringCount = RingRadii(std::max(inner, 0.0f), outer, px, rings);

    const float start = startDeg * DEG_TO_RAD, spanRad = span * DEG_TO_RAD;
    const float outerPixels = (outer + px) * ppu;
    const int segments = std::clamp(static_cast<int>(std::ceil(spanRad * outerPixels / ARC_STEP_PIXELS)),
                                    whole ? 12 : 1, MAX_SEGMENTS);
    // Columns of vertices along the arc; a sector adds one column beyond each straight end, a pixel
    // further round and fully faded, so the cut edges are soft too.
    const int arcColumns = whole ? segments : segments + 1;
    const int columns = whole ? arcColumns : arcColumns + 2;
    // A ring of radius 0 is one vertex: copies of the centre would make degenerate triangles, which SDL's
    // software renderer can take for rectangles.
    const bool pointed = rings[0].radius <= 0;
    const std::uint32_t centre = pointed ? mesh.Vertex(xf.origin, rings[0].alpha) : 0;
    // The mesh's own scratch: shapes are drawn every frame, and a fresh vector each time would allocate.
    std::vector<std::uint32_t>& index = mesh.scratch_[0];
    index.assign(static_cast<std::size_t>(columns * ringCount), centre);
    for (int c = 0; c < columns; ++c) {
        for (int k = pointed ? 1 : 0; k < ringCount; ++k) {
            const RingRadius rr = rings[static_cast<std::size_t>(k)];
            float angle;
            float alpha = rr.alpha;
            if (whole) {
                angle = start + spanRad * static_cast<float>(c) / static_cast<float>(segments);
            } else if (c == 0 || c == columns - 1) {
                const float beyond = std::min(px / rr.radius, PI * 0.25f);
                angle = c == 0 ? start - beyond : start + spanRad + beyond;
                alpha = 0;
            } else {
                angle = start + spanRad * static_cast<float>(c - 1) / static_cast<float>(segments);
            }
            index[static_cast<std::size_t>(c * ringCount + k)] =
                mesh.Vertex(xf.Apply(OnCircle(rr.radius, angle)), alpha);
        }
    }
    auto at = [&](int col, int ring) { return index[static_cast<std::size_t>(col * ringCount + ring)]; };
    const int quadsAround = whole ? columns : columns - 1;
    for (int c = 0; c < quadsAround; ++c) {
        const int c2 = (c + 1) % columns;
        for (int k = 0; k + 1 < ringCount; ++k) {
            if (pointed && k == 0) mesh.Triangle(centre, at(c, 1), at(c2, 1));
            else mesh.Quad(at(c, k), at(c, k + 1), at(c2, k + 1), at(c2, k));
        }
    }
}

namespace {

// A fan about `centre` over `points`, soft along the points' side: each point gets a vertex half a
// pixel in and one half a pixel out (faded) along its corner's bisector. A closed chain also joins
// its last point to its first.
void SoftFan(Vec2 centre, std::span<const Vec2> points, bool closed, ShapeMesh& mesh,
             std::array<std::vector<std::uint32_t>, 2>& scratch) {
    const std::size_t n = points.size();
    auto outward = [&](Vec2 a, Vec2 b) {
        Vec2 nrm = Normalized({b.y - a.y, a.x - b.x});
        if (Dot(nrm, (a + b) * 0.5f - centre) < 0) nrm = nrm * -1.0f;
        return nrm;
    };
    const std::uint32_t middle = mesh.Vertex(centre, 1);
    std::vector<std::uint32_t>& inner = scratch[0];
    std::vector<std::uint32_t>& outer = scratch[1];
    inner.resize(n);
    outer.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The edges before and after the point; an open chain's ends have only one.
        const bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        const Vec2 p = points[i];
        const Vec2 after = hasNext ? outward(p, points[(i + 1) % n]) : Vec2{};
        const Vec2 before = hasPrev ? outward(points[(i + n - 1) % n], p) : after;
        const Vec2 n2 = hasNext ? after : before;
        const Vec2 miter = Normalized(before + n2);
        // Lengthened so both edges move by half a pixel.
        const float reach = 0.5f / std::max(Dot(miter, n2), 0.35f);
        inner[i] = mesh.Vertex(p - miter * reach, 1);
        outer[i] = mesh.Vertex(p + miter * reach, 0);
    }
    const std::size_t edges = closed ? n : n - 1;
    for (std::size_t i = 0; i < edges; ++i) {
        const std::size_t j = (i + 1) % n;
        mesh.Triangle(middle, inner[i], inner[j]);
        mesh.Quad(inner[i], outer[i], outer[j], inner[j]);
    }
}

}  // namespace

void SoftConvexMesh(std::span<const Vec2> screen, ShapeMesh& mesh) {
    mesh.Clear();
    const std::size_t n = screen.size();
    if (n < 3) return;
    Vec2 centre;
    for (Vec2 p : screen) centre = centre + p;
    SoftFan(centre * (1.0f / static_cast<float>(n)), screen, true, mesh, mesh.scratch_);
}

void SoftFanMesh(Vec2 centre, std::span<const Vec2> chain, ShapeMesh& mesh) {
    mesh.Clear();
    if (chain.size() < 2) return;
    SoftFan(centre, chain, false, mesh, mesh.scratch_);
}

}  // namespace cr
