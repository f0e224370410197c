#include "platform/web/gl_batch.h"

#include <algorithm>
#include <cmath>

namespace cr::web {
namespace {

constexpr const char* VERTEX_SHADER = R"(
attribute vec2 aPos;
attribute vec4 aColor;
attribute vec2 aUv;
uniform vec2 uScreen;
varying vec4 vColor;
varying vec2 vUv;
void main() {
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
    vColor = aColor;
    vUv = aUv;
}
)";

// Vertex colours fade along soft rims; premultiplying after interpolation keeps those fades even.
constexpr const char* FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec4 vColor;
varying vec2 vUv;
void main() {
    vec4 c = vec4(vColor.rgb * vColor.a, vColor.a);
    gl_FragColor = texture2D(uTexture, vUv) * c;
}
)";

// The same colour as the textured shader gives with a white texel, without reading one.
constexpr const char* PLAIN_FRAGMENT_SHADER = R"(
precision mediump float;
varying vec4 vColor;
varying vec2 vUv;
void main() {
    gl_FragColor = vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("cannot compile a shader: ") + log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

Rgba ToRgba(Color c) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Rgba Faded(Rgba c, float alpha) {
    c.a = static_cast<std::uint8_t>(std::clamp(c.a * alpha, 0.0f, 255.0f) + 0.5f);
    return c;
}

GlBatch::~GlBatch() {
    // The context may already be gone (page closing); deleting names of a lost context is harmless.
    if (textured_.id) glDeleteProgram(textured_.id);
    if (plain_.id) glDeleteProgram(plain_.id);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool GlBatch::Link(Program& p, const char* fragmentSource, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, VERTEX_SHADER, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    // The same slots in both programs, so switching between them leaves no stale array enabled.
    glBindAttribLocation(p.id, 0, "aPos");
    glBindAttribLocation(p.id, 1, "aColor");
    glBindAttribLocation(p.id, 2, "aUv");
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("cannot link the shader program: ") + log;
        return false;
    }
    p.screen = glGetUniformLocation(p.id, "uScreen");
    p.sampler = glGetUniformLocation(p.id, "uTexture");
    p.pos = glGetAttribLocation(p.id, "aPos");
    p.color = glGetAttribLocation(p.id, "aColor");
    p.uv = glGetAttribLocation(p.id, "aUv");
    return true;
}

bool GlBatch::Create(std::string& error) {
    if (!Link(textured_, FRAGMENT_SHADER, error) || !Link(plain_, PLAIN_FRAGMENT_SHADER, error)) return false;
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    return true;
}

void GlBatch::SetInk(GLuint texture, InkCover ink) {
    if (ink.whole) ink_.erase(texture);
    else ink_[texture] = std::move(ink);
}

void GlBatch::SetCrisp(GLuint texture) { crisp_.insert(texture); }

void GlBatch::SetOpaque(GLuint texture, bool opaque) {
    if (opaque) opaque_.insert(texture);
    else opaque_.erase(texture);
}

void GlBatch::Forget(GLuint texture) {
    ink_.erase(texture);
    crisp_.erase(texture);
    opaque_.erase(texture);
}

void GlBatch::Begin(int width, int height, int bufferWidth, int bufferHeight) {
    calls_ = 0;
    texture_ = 0;
    runOpaque_ = false;
    vertices_.clear();
    indices_.clear();
    toBufferX_ = static_cast<float>(bufferWidth) / static_cast<float>(std::max(1, width));
    toBufferY_ = static_cast<float>(bufferHeight) / static_cast<float>(std::max(1, height));
    glViewport(0, 0, bufferWidth, bufferHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Program* p : {&plain_, &textured_}) {
        glUseProgram(p->id);
        glUniform2f(p->screen, static_cast<float>(width), static_cast<float>(height));
        if (p->sampler >= 0) glUniform1i(p->sampler, 0);
    }
}

void GlBatch::Use(GLuint texture) {
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
}

std::uint32_t GlBatch::Vertex(Vec2 at, Rgba color, Vec2 uv) {
    // Anything but an opaque picture's quad blends.
    if (runOpaque_) {
        Flush();
        runOpaque_ = false;
    }
    return Add(at, color, uv);
}

std::uint32_t GlBatch::Add(Vec2 at, Rgba color, Vec2 uv) {
    vertices_.push_back({at.x, at.y, color, uv.x, uv.y});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void GlBatch::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void GlBatch::TexturedQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], Rgba color) {
    // Source alpha is exactly one there, so "one, one minus source alpha" would give the source itself.
    const bool opaque = color.a == 255 && texture_ && opaque_.count(texture_);
    if (opaque != runOpaque_) {
        Flush();
        runOpaque_ = opaque;
    }
    // Only below every device pixel: the rasteriser snaps each corner to its sub-pixel grid, so the
    // parts' edges sample a shade differently from the whole quad's (a few levels at sharp rims), and
    // the page at every pixel stays exactly as it was.
    const bool scaled = Scaled();
    if (const auto ink = ink_.find(texture_); scaled && ink != ink_.end()) {
        partCorners_.clear();
        partUvs_.clear();
        if (InkQuads(corners, uv, ink->second, partCorners_, partUvs_)) {
            for (std::size_t q = 0; q + 3 < partCorners_.size(); q += 4) {
                std::uint32_t v[4];
                for (std::size_t i = 0; i < 4; ++i) v[i] = Add(partCorners_[q + i], color, partUvs_[q + i]);
                Quad(v[0], v[1], v[2], v[3]);
            }
            return;
        }
    }
    Vec2 at[4] = {corners[0], corners[1], corners[2], corners[3]};
    // Text rasterised at the buffer's pixels goes on whole buffer pixels (the painter put it on whole
    // screen pixels, which fall between them when the buffer is smaller).
    if (scaled && at[0].y == at[1].y && at[0].x == at[3].x && crisp_.count(texture_)) {
        const Vec2 shift{std::round(at[0].x * toBufferX_) / toBufferX_ - at[0].x,
                         std::round(at[0].y * toBufferY_) / toBufferY_ - at[0].y};
        for (Vec2& p : at) p = p + shift;
    }
    std::uint32_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = Add(at[i], color, uv[i]);
    Quad(v[0], v[1], v[2], v[3]);
}

void GlBatch::Shape(const ShapeMesh& mesh, Rgba color) {
    if (runOpaque_) {
        Flush();
        runOpaque_ = false;
    }
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    for (const ShapeMesh::Point& v : mesh.vertices) Add(v.at, Faded(color, v.alpha), {});
    for (std::uint32_t i : mesh.indices) indices_.push_back(first + i);
}

void GlBatch::Flush() {
    if (!indices_.empty()) {
        const Program& p = texture_ ? textured_ : plain_;
        glUseProgram(p.id);
        if (texture_) {
            glActiveTexture(GL_TEXTURE0);
            // Bound at every draw: text rasterising binds textures of its own between draws.
            glBindTexture(GL_TEXTURE_2D, texture_);
        }
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vert)), vertices_.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                     indices_.data(), GL_STREAM_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(Vert));
        glEnableVertexAttribArray(static_cast<GLuint>(p.pos));
        glVertexAttribPointer(static_cast<GLuint>(p.pos), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vert, x)));
        glEnableVertexAttribArray(static_cast<GLuint>(p.color));
        glVertexAttribPointer(static_cast<GLuint>(p.color), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vert, color)));
        // The plain shader's compiler may drop the unused coordinates; their slot is then switched off.
        if (p.uv >= 0) {
            glEnableVertexAttribArray(static_cast<GLuint>(p.uv));
            glVertexAttribPointer(static_cast<GLuint>(p.uv), 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Vert, u)));
        } else {
            glDisableVertexAttribArray(2);
        }
        if (runOpaque_) glDisable(GL_BLEND);
        // 32-bit indices: WebGL 2 has them, WebGL 1 through OES_element_index_uint (the backend enables it).
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
        if (runOpaque_) glEnable(GL_BLEND);
        ++calls_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace cr::web
