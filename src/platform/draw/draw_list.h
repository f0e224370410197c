#pragma once
// The scene flattened into what a backend draws this frame, back to front. Backends only read it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/math.h"
#include "platform/renderers.h"
#include "platform/ui.h"

namespace cr {

class GameObject;
class Scene;

enum class DrawKind : std::uint8_t { Sprite, Shape, Text, Image };

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    int sortingOrder = 0;
    std::uint32_t sequence = 0;  // hierarchy order, breaks ties of sortingOrder
    const GameObject* object = nullptr;  // what it draws, for tools that name items; painters ignore it
    // World placement of the object.
    Vec3 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vec3 scale = Vec3::One();
    Color color;
    // Sprite (also the picture of an Image item, when it has one).
    const Sprite* sprite = nullptr;
    // Shape: annulus radii and sector in world units / degrees, already multiplied by size.
    ShapeKind shape = ShapeKind::Annulus;
    float innerRadius = 0, outerRadius = 0;
    float startAngle = 0, endAngle = 360;
    // Text.
    const std::string* text = nullptr;
    float fontSize = 0;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // Image and rounded rectangles: size in world units before scale.
    float width = 0, height = 0, cornerRadius = 0;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
};

struct DrawList {
    Vec3 cameraPosition;
    float orthographicSize = 5;
    int pixelWidth = 0, pixelHeight = 0;
    Color background{0, 0, 0, 1};
    Rect safeArea;  // pixels, y from the top: the part of the screen nothing covers
    std::vector<DrawItem> items;  // sorted: draw in order

    float UnitsPerPixel() const { return 2.0f * orthographicSize / static_cast<float>(pixelHeight); }
};

// Walks the active objects and fills `out` (reusing its storage). Without a camera it stays empty.
void BuildDrawList(const Scene& scene, DrawList& out);

}  // namespace cr
