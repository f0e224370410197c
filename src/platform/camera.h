#pragma once
// The orthographic camera: it frames 2 x orthographicSize world units of height, centred on its object,
// and maps between world points and screen pixels (origin bottom-left, y up).

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"

namespace cr {

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the view height, world units
    Color background{0.03f, 0.04f, 0.08f, 1};

    void Awake() override;
    void OnDestroy() override;

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }
    // World units per pixel.
    float UnitsPerPixel() const { return 2.0f * orthographicSize / static_cast<float>(PixelHeight()); }
    // The screen's safe area (Scene::SafeArea) in world units, relative to the camera's centre: what a
    // screen may use wherever the camera stands.
    Rect SafeViewRect() const;
    Vec3 ScreenToWorld(Vec2 pixel) const;
    Vec2 WorldToScreen(Vec3 world) const;
};

}  // namespace cr
