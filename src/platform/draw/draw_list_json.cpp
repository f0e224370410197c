/*
 * Works out where draw items land on the screen and writes the list as JSON. LocalBox gives an
 * item's box in its own units, and ScreenRect scales, turns and projects the four corners and
 * takes their bounds. DrawListJson does this for each item in list order and adds its kind, tint
 * and, where present, name and text.
 */
#include "platform/draw/draw_list_json.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/draw/text_box.h"
#include "platform/text_metrics.h"
#include "platform/game_object.h"

namespace cr {
namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;

// The point at angle `deg` (0 up, counter-clockwise) and distance r, as the shapes are drawn.
Vec2 OnCircle(float deg, float r) { return {-r * std::sin(deg * DEG), r * std::cos(deg * DEG)}; }

// The box of an annulus sector in its own units: the ends of both edges and every quarter point the
// sector passes.
Rect SectorBox(float inner, float outer, float start, float end) {
    // A full turn, or an end not past the start, takes the box of the whole circle.
    if (end - start >= 360 || end <= start) return {-outer, -outer, 2 * outer, 2 * outer};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto take = [&](Vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    for (float r : {inner, outer}) {
        take(OnCircle(start, r));
        take(OnCircle(end, r));
    }
    // A circle reaches its extremes only at multiples of 90 degrees. From 30 to 200 this takes 90
    // (leftmost) and 180 (lowest) and stops at 270. The outer edge is enough, since the inner one
    // reaches less far at the same angle.
    for (float q = std::ceil(start / 90.0f) * 90.0f; q < end; q += 90.0f) take(OnCircle(q, outer));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The item's box in its own units, before its scale and turn.
Rect LocalBox(const DrawItem& item) {
    switch (item.kind) {
        case DrawKind::Sprite: {
            if (!item.sprite) return {};
            const Vec2 ext = item.sprite->Extents(), pivot = item.sprite->PivotUnits();
            // The pivot is the item's (0, 0), so the lower left corner lies at minus the pivot;
            // the extents are half sizes and are doubled.
            return {-pivot.x, -pivot.y, 2 * ext.x, 2 * ext.y};
        }
        case DrawKind::Shape:
            if (item.shape == ShapeKind::RoundedRect)
                return {-item.width * 0.5f, -item.height * 0.5f, item.width, item.height};
            // A disc ignores the item's inner radius and angles.
            if (item.shape == ShapeKind::Disc) return SectorBox(0, item.outerRadius, 0, 360);
            return SectorBox(std::max(item.innerRadius, 0.0f), item.outerRadius, item.startAngle, item.endAngle);
        case DrawKind::Text: {
            if (!item.text) return {};
            const Vec2 size = TextSize(*item.text, item.fontSize, item.bold);
            return TextBox(item.align, size.x, size.y);
        }
        case DrawKind::Image: {
            float w = item.width;
            // A horizontal fill keeps the left edge and shortens the box: width 4 at 0.25 spans -2
            // to -1. Other fills keep the full box.
            if (item.fillMethod == FillMethod::Horizontal) w *= std::clamp(item.fillAmount, 0.0f, 1.0f);
            return {-item.width * 0.5f, -item.height * 0.5f, w, item.height};
        }
    }
    return {};
}

std::array<int, 4> Rgba(Color c) {
    // Clamped before rounding, so a channel above 1 stays 255; 0.5 gives 127.5 and rounds to 128.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

nlohmann::json RectJson(Rect r) { return nlohmann::json::array({r.x, r.y, r.w, r.h}); }

}  // namespace

Rect ScreenRect(const DrawList& list, const DrawItem& item) {
    const Rect box = LocalBox(item);
    const float ppu = 1.0f / list.UnitsPerPixel();
    const float c = std::cos(item.rotation * DEG), s = std::sin(item.rotation * DEG);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 corner : {Vec2{box.x, box.y}, Vec2{box.x + box.w, box.y}, Vec2{box.x, box.y + box.h},
                        Vec2{box.x + box.w, box.y + box.h}}) {
        // Scale comes before the turn, so it acts along the item's own axes. A negative scale
        // swaps corners, and the minimum and maximum below still give a positive size.
        const float lx = corner.x * item.scale.x, ly = corner.y * item.scale.y;
        const float wx = item.position.x + lx * c - ly * s, wy = item.position.y + lx * s + ly * c;
        const float px = (wx - list.cameraPosition.x) * ppu + static_cast<float>(list.pixelWidth) * 0.5f;
        // World y goes up and pixel y down, hence the subtraction: at 100 pixels per unit and
        // height 1000, one unit above the camera is 500 - 100 = 400.
        const float py = static_cast<float>(list.pixelHeight) * 0.5f - (wy - list.cameraPosition.y) * ppu;
        x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

const char* DrawKindName(const DrawItem& item) {
    switch (item.kind) {
        case DrawKind::Sprite: return "sprite";
        case DrawKind::Shape: return "shape";
        case DrawKind::Text: return "text";
        // An image is named by whether it has a picture, so readers cannot tell it from a
        // SpriteRenderer's item.
        case DrawKind::Image: return item.sprite ? "sprite" : "panel";
    }
    return "sprite";
}

nlohmann::json DrawListJson(const DrawList& list) {
    nlohmann::json items = nlohmann::json::array();
    for (const DrawItem& item : list.items) {
        nlohmann::json j = {{"kind", DrawKindName(item)}};
        if (item.kind == DrawKind::Text && item.text) j["text"] = *item.text;
        if (item.object) j["name"] = item.object->Name();
        j["rect"] = RectJson(ScreenRect(list, item));
        j["color"] = Rgba(item.color);
        items.push_back(std::move(j));
    }
    // In these braces a pair led by a string becomes an object member, while the two plain numbers
    // become an array.
    return {{"screen", {list.pixelWidth, list.pixelHeight}}, {"safe", RectJson(list.safeArea)}, {"items", std::move(items)}};
}

}  // namespace cr
