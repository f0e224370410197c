#pragma once
// What an object shows. A renderer has a tint, a sort order (higher draws later, on top) and its own
// material: named float parameters that shaped renderers read (each renderer owns its copy).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/image.h"
#include "platform/math.h"

namespace cr {

class Material {
public:
    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetFloat(std::string_view name, float value);
    bool HasFloat(std::string_view name) const;

private:
    std::vector<std::pair<std::string, float>> floats_;  // few entries: a flat list beats a map
};

class Renderer : public Component {
public:
    Color color;           // tint; alpha fades it
    int sortingOrder = 0;
    Material& GetMaterial() { return material_; }
    const Material& GetMaterial() const { return material_; }

private:
    Material material_;
};

// A picture: the sprite's rectangle placed at the object with its pivot, turned, scaled (negative mirrors).
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<const Sprite> sprite;
    // Half extents of the sprite in world units at scale 1 (zero without a sprite).
    Vec2 BoundsExtents() const { return sprite ? sprite->Extents() : Vec2{}; }
};

enum class ShapeKind { Annulus, Disc, RoundedRect };

// A shape drawn from material parameters. An annulus fills the band between "_InnerRadius" and
// "_OuterRadius", given as fractions of `size` (0.5 = the quad's edge), optionally only the sector
// from "_StartAngle" to "_EndAngle" (degrees, 0 = up, counter-clockwise, relative to the object).
class ShapeRenderer : public Renderer {
public:
    ShapeKind kind = ShapeKind::Annulus;
    float size = 1;          // side of the quad the radii are measured in, world units
    Vec2 rectSize{1, 1};     // RoundedRect: width and height
    float cornerRadius = 0;  // RoundedRect
};

}  // namespace cr
