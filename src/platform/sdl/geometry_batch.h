#pragma once
// Triangles on their way to SDL. Consecutive items that use the same texture (or none) go out in one
// SDL_RenderGeometry call; a change of texture sends what was gathered first, so list order is kept.

#include <cstddef>
#include <vector>

#include <SDL.h>

#include "platform/math.h"
#include "platform/draw/shape_mesh.h"

namespace cr::sdl {

class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Draws the following triangles with `texture` (nullptr: plain colour).
    void Use(SDL_Texture* texture);
    // Adds a vertex at screen pixels with a colour (and texture coordinates), returns its index.
    int Vertex(Vec2 screen, SDL_Color color, Vec2 uv = {});
    void Triangle(int a, int b, int c);
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A textured quad, corners in order along the texture's u then v edges (uv[0] -> uv[1] is the u edge,
    // uv[0] -> uv[3] the v edge).
    void TexturedQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], SDL_Color color);
    // A shape's mesh in `color`, each vertex at its share of the colour's alpha.
    void Shape(const ShapeMesh& mesh, SDL_Color color);
    void Flush();

    // SDL_RenderGeometry calls since the last reset (a cost measure for tests and benchmarks).
    std::size_t Calls() const { return calls_; }
    void ResetCalls() { calls_ = 0; }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::size_t calls_ = 0;
};

SDL_Color ToSdl(Color c);

}  // namespace cr::sdl
