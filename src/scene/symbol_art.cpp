#include "scene/symbol_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "scene/art.h"

namespace cr::scene {
namespace {

// On the unit square (origin at its middle). The four shapes are sized to about the same area, so
// none looks heavier than the others; every corner is rounded a little, which also rounds the rim.
constexpr float CIRCLE_RADIUS = 0.30f;
constexpr float SQUARE_HALF = 0.23f;
constexpr float DIAMOND_HALF = 0.325f;  // middle to a corner
constexpr float TRIANGLE_RADIUS = 0.37f;  // middle to a corner
// Centred on its centroid a triangle looks high: the middle of its outline lies a quarter of its radius
// above the centroid. Lowered by half of that, it looks centred.
constexpr float TRIANGLE_DROP = 0.05f;
constexpr float CORNER = 0.035f;
// The rim: wide enough to read on a small ball, about 1.5 pixels on the smallest one.
constexpr float RIM_WIDTH = 0.085f;
constexpr float EDGE_PIXELS = 1.2f;  // the soft edge, in picture pixels

// Signed distance (negative inside) to a convex polygon with counter-clockwise corners.
template <std::size_t N>
float ConvexPolygon(Vec2 p, const std::array<Vec2, N>& corners) {
    float nearest = 1e9f;
    bool inside = true;
    for (std::size_t i = 0; i < N; ++i) {
        const Vec2 a = corners[i], b = corners[(i + 1) % N];
        const Vec2 e = b - a, w = p - a;
        const float t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
        const Vec2 q = w - e * t;
        nearest = std::min(nearest, std::sqrt(q.x * q.x + q.y * q.y));
        if (e.x * w.y - e.y * w.x < 0) inside = false;
    }
    return inside ? -nearest : nearest;
}

float ShapeDistance(SymbolShape shape, Vec2 p) {
    switch (shape) {
        case SymbolShape::Circle: return art::Circle(p, {}, CIRCLE_RADIUS);
        case SymbolShape::Square: return art::RoundedBox(p, {}, {SQUARE_HALF + CORNER, SQUARE_HALF + CORNER}, CORNER);
        case SymbolShape::Diamond: {
            const float h = DIAMOND_HALF;
            return ConvexPolygon(p, std::array<Vec2, 4>{{{0, -h}, {h, 0}, {0, h}, {-h, 0}}}) - CORNER;
        }
        case SymbolShape::Triangle: {
            const float r = TRIANGLE_RADIUS, c = -TRIANGLE_DROP;
            const float sx = r * std::sqrt(3.0f) * 0.5f;
            return ConvexPolygon(p, std::array<Vec2, 3>{{{-sx, c - r * 0.5f}, {sx, c - r * 0.5f}, {0, c + r}}}) -
                   CORNER;
        }
        case SymbolShape::None: break;
    }
    return 1.0f;
}

const char* ShapeName(SymbolShape shape) {
    switch (shape) {
        case SymbolShape::Circle: return "circle";
        case SymbolShape::Triangle: return "triangle";
        case SymbolShape::Square: return "square";
        case SymbolShape::Diamond: return "diamond";
        case SymbolShape::None: break;
    }
    return "none";
}

std::shared_ptr<const Sprite> Draw(SymbolShape shape, float grow, int pixels, const std::string& name) {
    const float ppu = static_cast<float>(pixels);
    const float soft = EDGE_PIXELS / ppu;
    // Painted when first drawn: only a player who turns the shapes on ever sees them.
    auto image = art::PaintShapeLater(
        pixels, pixels, ppu, soft, [shape, grow](Vec2 p) { return ShapeDistance(shape, p) - grow; },
        [soft](float d) { return Color{1, 1, 1, art::Cover(d, soft)}; });
    return Sprite::Whole(std::move(image), ppu, name);
}

std::array<ColorSymbolMark::Pictures, SYMBOL_SHAPE_COUNT> DrawAll(int pixels) {
    std::array<ColorSymbolMark::Pictures, SYMBOL_SHAPE_COUNT> all;
    for (SymbolShape shape : {SymbolShape::Circle, SymbolShape::Triangle, SymbolShape::Square, SymbolShape::Diamond}) {
        const std::string name = std::string("symbol ") + ShapeName(shape);
        all[static_cast<std::size_t>(shape)] = {Draw(shape, 0, pixels, name),
                                                Draw(shape, RIM_WIDTH, pixels, name + " rim")};
    }
    return all;
}

}  // namespace

const std::array<ColorSymbolMark::Pictures, SYMBOL_SHAPE_COUNT>& SymbolPictures(int pixels) {
    // Few sizes are ever asked for (one for balls, one for the ring); each is drawn once per run.
    static std::map<int, std::array<ColorSymbolMark::Pictures, SYMBOL_SHAPE_COUNT>> drawn;
    auto it = drawn.find(pixels);
    if (it == drawn.end()) it = drawn.emplace(pixels, DrawAll(pixels)).first;
    return it->second;
}

ColorSymbolMark& AddColorSymbol(Scene& scene, GameObject& parent, float size, int sortingOrder, int pixels) {
    GameObject& o = scene.CreateObject("Symbol", &parent);
    o.SetLocalScale({size, size, size});
    SpriteRenderer& rim = o.AddComponent<SpriteRenderer>();
    rim.sortingOrder = sortingOrder;
    SpriteRenderer& fill = o.AddComponent<SpriteRenderer>();
    fill.sortingOrder = sortingOrder + 1;
    ColorSymbolMark& mark = o.AddComponent<ColorSymbolMark>();
    mark.pictures = SymbolPictures(pixels);
    mark.rimRenderer = &rim;
    mark.fillRenderer = &fill;
    return mark;
}

}  // namespace cr::scene
