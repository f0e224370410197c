#include "platform/sdl/geometry_batch.h"

#include <algorithm>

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
