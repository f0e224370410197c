#include "platform/sdl/geometry_batch.h"

#include <algorithm>
#include <cstdint>

namespace cr::sdl {

void GeometryBatch::Use(SDL_Texture* texture) {
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
}

int GeometryBatch::Vertex(Vec2 screen, SDL_Color color, Vec2 uv) {
    vertices_.push_back({{screen.x, screen.y}, color, {uv.x, uv.y}});
    return static_cast<int>(vertices_.size() - 1);
}

void GeometryBatch::Triangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void GeometryBatch::TexturedQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], SDL_Color color) {
    int v[4];
    for (int i = 0; i < 4; ++i) v[i] = Vertex(corners[i], color, uv[i]);
    // SDL's software renderer takes two triangles sharing a diagonal over an axis-aligned rectangle for
    // a plain copy, which can mirror but not turn: a quarter-turned picture would come out transposed.
    // Such a quad gets a second copy of the diagonal, so SDL sees two separate triangles.
    const bool upright = corners[0].y == corners[1].y && corners[0].x == corners[3].x;
    if (upright) {
        // It recognises the rectangle only when the shared diagonal runs from the top-left to the
        // bottom-right corner on screen; across the other diagonal the quad goes through its
        // per-pixel triangle filler, several times slower (a full-screen picture: 9 ms instead of 2).
        const bool topLeftIsFirstOrThird = (corners[0].x == std::min(corners[0].x, corners[2].x)) ==
                                           (corners[0].y == std::min(corners[0].y, corners[2].y));
        if (topLeftIsFirstOrThird) Quad(v[0], v[1], v[2], v[3]);
        else Quad(v[1], v[2], v[3], v[0]);
        return;
    }
    Triangle(v[0], v[1], v[2]);
    Triangle(Vertex(corners[0], color, uv[0]), Vertex(corners[2], color, uv[2]), v[3]);
}

void GeometryBatch::Shape(const ShapeMesh& mesh, SDL_Color color) {
    const int first = static_cast<int>(vertices_.size());
    for (const ShapeMesh::Point& v : mesh.vertices) {
        SDL_Color c = color;
        c.a = static_cast<Uint8>(std::clamp(color.a * v.alpha, 0.0f, 255.0f) + 0.5f);
        Vertex(v.at, c);
    }
    for (std::uint32_t i : mesh.indices) indices_.push_back(first + static_cast<int>(i));
}

void GeometryBatch::Flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++calls_;
    }
    vertices_.clear();
    indices_.clear();
}

SDL_Color ToSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace cr::sdl
