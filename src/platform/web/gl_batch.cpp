#include "platform/web/gl_batch.h"

#include <algorithm>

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
    if (program_) glDeleteProgram(program_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (white_) glDeleteTextures(1, &white_);
}

bool GlBatch::Create(std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, VERTEX_SHADER, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("cannot link the shader program: ") + log;
        return false;
    }
    screenUniform_ = glGetUniformLocation(program_, "uScreen");
    samplerUniform_ = glGetUniformLocation(program_, "uTexture");
    posAttr_ = glGetAttribLocation(program_, "aPos");
    colorAttr_ = glGetAttribLocation(program_, "aColor");
    uvAttr_ = glGetAttribLocation(program_, "aUv");
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);

    // Plain colour draws sample this one white texel, so one shader serves every item.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void GlBatch::Begin(int width, int height, int bufferWidth, int bufferHeight) {
    calls_ = 0;
    texture_ = 0;
    vertices_.clear();
    indices_.clear();
    glViewport(0, 0, bufferWidth, bufferHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(samplerUniform_, 0);
}

void GlBatch::Use(GLuint texture) {
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
}

std::uint32_t GlBatch::Vertex(Vec2 at, Rgba color, Vec2 uv) {
    vertices_.push_back({at.x, at.y, color, uv.x, uv.y});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void GlBatch::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void GlBatch::TexturedQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], Rgba color) {
    std::uint32_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = Vertex(corners[i], color, uv[i]);
    Quad(v[0], v[1], v[2], v[3]);
}

void GlBatch::Shape(const ShapeMesh& mesh, Rgba color) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    for (const ShapeMesh::Point& v : mesh.vertices) Vertex(v.at, Faded(color, v.alpha));
    for (std::uint32_t i : mesh.indices) indices_.push_back(first + i);
}

void GlBatch::Flush() {
    if (!indices_.empty()) {
        glActiveTexture(GL_TEXTURE0);
        // Bound at every draw: text rasterising binds textures of its own between draws.
        glBindTexture(GL_TEXTURE_2D, texture_ ? texture_ : white_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vert)), vertices_.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                     indices_.data(), GL_STREAM_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(Vert));
        glEnableVertexAttribArray(static_cast<GLuint>(posAttr_));
        glVertexAttribPointer(static_cast<GLuint>(posAttr_), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vert, x)));
        glEnableVertexAttribArray(static_cast<GLuint>(colorAttr_));
        glVertexAttribPointer(static_cast<GLuint>(colorAttr_), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vert, color)));
        glEnableVertexAttribArray(static_cast<GLuint>(uvAttr_));
        glVertexAttribPointer(static_cast<GLuint>(uvAttr_), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vert, u)));
        // 32-bit indices: WebGL 2 has them, WebGL 1 through OES_element_index_uint (the backend enables it).
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
        ++calls_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace cr::web
