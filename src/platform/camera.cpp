/*
 * Claims the scene's main-camera slot if it is free, and converts between pixels and world units
 * by one scale, measured from the screen's centre.
 */
#include "platform/camera.h"

#include "platform/scene.h"

namespace cr {

void Camera::Awake() {
    if (!GetScene().MainCamera()) GetScene().SetMainCamera(this);
}

void Camera::OnDestroy() {
    // Another camera may hold the slot, and destroying this one must not clear it.
    if (GetScene().MainCamera() == this) GetScene().SetMainCamera(nullptr);
}

int Camera::PixelWidth() const { return GetScene().ScreenWidth(); }
int Camera::PixelHeight() const { return GetScene().ScreenHeight(); }

// At size 5 on a 960-pixel-high screen, a 96-pixel top notch (y 96, h 864) gives bottom edge -5
// and height 9.
Rect Camera::SafeViewRect() const {
    const float upp = UnitsPerPixel();
    const Rect safe = GetScene().SafeArea();
    const float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    // The safe area's y runs down from the top; the world's runs up from the centre.
    return {(safe.x - w * 0.5f) * upp, (h * 0.5f - safe.y - safe.h) * upp, safe.w * upp, safe.h * upp};
}

Vec3 Camera::ScreenToWorld(Vec2 pixel) const {
    const float upp = UnitsPerPixel();
    const Vec3 c = Object().Position();
    return {c.x + (pixel.x - PixelWidth() * 0.5f) * upp, c.y + (pixel.y - PixelHeight() * 0.5f) * upp, 0};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const float ppu = 1.0f / UnitsPerPixel();
    const Vec3 c = Object().Position();
    return {(world.x - c.x) * ppu + PixelWidth() * 0.5f, (world.y - c.y) * ppu + PixelHeight() * 0.5f};
}

}  // namespace cr
