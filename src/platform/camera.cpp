#include "platform/camera.h"

#include "platform/scene.h"

namespace cr {

void Camera::Awake() {
    if (!GetScene().MainCamera()) GetScene().SetMainCamera(this);
}

void Camera::OnDestroy() {
    if (GetScene().MainCamera() == this) GetScene().SetMainCamera(nullptr);
}

int Camera::PixelWidth() const { return GetScene().ScreenWidth(); }
int Camera::PixelHeight() const { return GetScene().ScreenHeight(); }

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
