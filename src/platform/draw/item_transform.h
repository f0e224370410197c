#pragma once
// Where an item's own units land on the logical screen (or canvas): the camera's view (y down on screen) composed
// with the item's position, turn and scale. Meshes are built in the item's units and mapped through it.

#include <cmath>

#include "platform/draw/draw_list.h"
#include "platform/math.h"

namespace cr {

struct ItemTransform {
    Vec2 origin;  // screen pixels of the item's local (0, 0)
    Vec2 axisX;   // screen pixels per local unit along the item's x
    Vec2 axisY;   // and along its y

    Vec2 Apply(Vec2 local) const { return origin + axisX * local.x + axisY * local.y; }
    // Screen pixels per local unit, averaged over both axes (soft edges and segment counts need one number).
    float PixelsPerUnit() const {
        const float ax = std::hypot(axisX.x, axisX.y), ay = std::hypot(axisY.x, axisY.y);
        return std::sqrt(ax * ay);
    }
};

// The camera's mapping from world units to logical pixels.
struct ViewMapping {
    Vec2 camera;
    float pixelsPerUnit = 1;
    float halfWidth = 0, halfHeight = 0;  // pixels

    static ViewMapping Of(const DrawList& list) {
        return {{list.cameraPosition.x, list.cameraPosition.y}, 1.0f / list.UnitsPerPixel(),
                list.pixelWidth * 0.5f, list.pixelHeight * 0.5f};
    }
    Vec2 ToScreen(Vec2 world) const {
        return {halfWidth + (world.x - camera.x) * pixelsPerUnit, halfHeight - (world.y - camera.y) * pixelsPerUnit};
    }
    // An item at `position`, turned `degrees` counter-clockwise, scaled per axis (negative mirrors).
    ItemTransform Item(Vec3 position, float degrees, float scaleX, float scaleY) const {
        const float r = degrees * DEG_TO_RAD;
        const float c = std::cos(r), s = std::sin(r);
        const float k = pixelsPerUnit;
        // World x axis turned by r is (c, s), y axis (-s, c); the screen flips y.
        return {ToScreen({position.x, position.y}), Vec2{c, -s} * (scaleX * k), Vec2{-s, -c} * (scaleY * k)};
    }
};

}  // namespace cr
