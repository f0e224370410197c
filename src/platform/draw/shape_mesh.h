#pragma once
// Flat shapes as triangles, for the backends that draw triangles (SDL's renderers, WebGL). Every edge
// that is not a straight cut gets a one-pixel soft rim: an extra ring of vertices whose alpha is 0, so
// circles look smooth without multisampling. A mesh holds positions in pixels and, per vertex, the
// fraction of the shape colour's alpha; each backend's batch takes it with the colour.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/draw/item_transform.h"
#include "platform/math.h"

namespace cr {

class ShapeMesh {
public:
    struct Point {
        Vec2 at;      // pixels
        float alpha;  // times the colour's alpha
    };
    std::vector<Point> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    std::uint32_t Vertex(Vec2 at, float alpha);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    void Clear();

private:
    // Kept with the mesh, which its painter keeps: shapes are meshed every frame, and fresh vectors
    // each time would allocate.
    std::array<std::vector<std::uint32_t>, 2> scratch_;
    friend void RingSectorMesh(const ItemTransform&, float, float, float, float, ShapeMesh&);
    friend void SoftConvexMesh(std::span<const Vec2>, ShapeMesh&);
    friend void SoftFanMesh(Vec2, std::span<const Vec2>, ShapeMesh&);
};

// Each of these replaces what `mesh` held.
// The band between `inner` and `outer` (item units; inner 0 makes a disc), from `startDeg` to `endDeg`
// (0 = up, counter-clockwise). A span of 360 degrees or more is the whole ring.
void RingSectorMesh(const ItemTransform& xf, float inner, float outer, float startDeg, float endDeg, ShapeMesh& mesh);
// A convex polygon, in pixels (either winding).
void SoftConvexMesh(std::span<const Vec2> screen, ShapeMesh& mesh);
// A fan from `centre` over an open chain of points in pixels; only the chain's side is soft.
void SoftFanMesh(Vec2 centre, std::span<const Vec2> chain, ShapeMesh& mesh);

}  // namespace cr
