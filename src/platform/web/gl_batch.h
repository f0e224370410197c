#pragma once
// Triangles on their way to WebGL. Consecutive items that use the same texture (or none) go out in one
// draw call; a change of texture sends what was gathered first, so list order is kept. Positions are
// canvas pixels (top-left origin); textures hold premultiplied alpha and vertex colours are straight,
// so the shader premultiplies them and blending is "one, one minus source alpha". Plain colour goes
// through a shader without a texture (a texture read is most of a fragment's cost in SwiftShader), and
// below every device pixel a picture's quad leaves out the cells where it has no ink (InkCover).

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <GLES2/gl2.h>

#include "platform/math.h"
#include "platform/draw/shape_mesh.h"
#include "platform/web/ink_cover.h"

namespace cr::web {

struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};
Rgba ToRgba(Color c);
Rgba Faded(Rgba c, float alpha);  // the same colour with its alpha multiplied by `alpha`

class GlBatch {
public:
    GlBatch() = default;
    ~GlBatch();
    GlBatch(const GlBatch&) = delete;
    GlBatch& operator=(const GlBatch&) = delete;

    // Compiles the shader and makes the buffers (the context must be current). False and a reason on failure.
    bool Create(std::string& error);
    // Starts a frame of `width` x `height` screen pixels, drawn into a buffer of `bufferWidth` x
    // `bufferHeight` (fewer when the page draws below the full device pixel ratio).
    void Begin(int width, int height, int bufferWidth, int bufferHeight);

    // Draws the following triangles with `texture` (0: plain colour).
    void Use(GLuint texture);
    // Adds a vertex at canvas pixels with a colour (and texture coordinates), returns its index.
    std::uint32_t Vertex(Vec2 at, Rgba color, Vec2 uv = {});
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A textured quad, corners in order along the texture's u then v edges.
    void TexturedQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], Rgba color);
    // A shape's mesh in `color`, each vertex at its share of the colour's alpha.
    void Shape(const ShapeMesh& mesh, Rgba color);
    void Flush();

    // The frame begun draws fewer pixels than the screen has.
    bool Scaled() const { return toBufferX_ < 1 || toBufferY_ < 1; }
    // Where `texture`'s picture has ink; its quads then draw only those parts. Forget when it goes.
    void SetInk(GLuint texture, InkCover ink);
    // `texture` holds text rasterised at the buffer's own pixels: its upright quads land on whole buffer
    // pixels, so the glyphs stay as sharp as they were drawn.
    void SetCrisp(GLuint texture);
    // Every texel of `texture` is opaque: its quads in an opaque colour are drawn without blending (the
    // same pixels, without reading the frame back), which for the full-screen background is a whole
    // screen of fragments a frame.
    void SetOpaque(GLuint texture, bool opaque);
    void Forget(GLuint texture);

    // Draw calls since the last Begin or ResetCalls (a cost measure).
    std::size_t Calls() const { return calls_; }
    void ResetCalls() { calls_ = 0; }

private:
    struct Vert {
        float x, y;
        Rgba color;
        float u, v;
    };
    static_assert(sizeof(Vert) == 20, "the vertex layout below assumes packed 20-byte vertices");

    struct Program {
        GLuint id = 0;
        GLint screen = -1, sampler = -1;
        GLint pos = -1, color = -1, uv = -1;
    };
    bool Link(Program& p, const char* fragmentSource, std::string& error);
    std::uint32_t Add(Vec2 at, Rgba color, Vec2 uv);

    Program textured_, plain_;
    GLuint vbo_ = 0, ibo_ = 0;
    GLuint texture_ = 0;
    float toBufferX_ = 1, toBufferY_ = 1;  // buffer pixels per screen pixel
    std::vector<Vert> vertices_;
    std::vector<std::uint32_t> indices_;
    std::size_t calls_ = 0;
    std::unordered_map<GLuint, InkCover> ink_;
    std::unordered_set<GLuint> crisp_, opaque_;
    bool runOpaque_ = false;  // the triangles gathered need no blending
    std::vector<Vec2> partCorners_, partUvs_;  // reused between quads
};

}  // namespace cr::web
