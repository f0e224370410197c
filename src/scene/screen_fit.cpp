#include "scene/screen_fit.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/scene.h"

namespace cr::scene {

ScreenFit FitScreen(int width, int height, Rect safe) {
    ScreenFit fit;
    if (width <= 0 || height <= 0) return fit;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    if (safe.w <= 0 || safe.h <= 0) safe = {0, 0, w, h};
    const float aspect = w / h;
    // The safe area's nearest edges to the middle, as shares of the half screen: the content box is
    // centred, so the nearer edge of each pair is the one that counts.
    const float fw = std::max(0.05f, std::min(w * 0.5f - safe.x, safe.x + safe.w - w * 0.5f) / (w * 0.5f));
    const float fh = std::max(0.05f, std::min(h * 0.5f - safe.y, safe.y + safe.h - h * 0.5f) / (h * 0.5f));
    // With size S the view is 2S high and 2S·aspect wide, and the margin is MARGIN_SHARE of that width:
    //   across: CONTENT_HALF_WIDTH <= S·aspect·fw - 2·MARGIN_SHARE·S·aspect
    //   up:     CONTENT_HALF_HEIGHT <= S·fh - 2·MARGIN_SHARE·S·aspect
    const float across = aspect * (fw - 2 * MARGIN_SHARE), up = fh - 2 * MARGIN_SHARE * aspect;
    float s = DESIGN_ORTHOGRAPHIC_SIZE;
    if (across > 0) s = std::max(s, CONTENT_HALF_WIDTH / across);
    if (up > 0) s = std::max(s, CONTENT_HALF_HEIGHT / up);
    // Rounding must not make the designed screen a hair larger than designed.
    if (s < DESIGN_ORTHOGRAPHIC_SIZE * 1.0001f) s = DESIGN_ORTHOGRAPHIC_SIZE;
    fit.orthographicSize = s;
    fit.viewHeight = 2 * s;
    fit.viewWidth = 2 * s * aspect;
    fit.margin = MARGIN_SHARE * fit.viewWidth;
    const float upp = fit.viewHeight / h;  // world units per pixel
    fit.usableTop = (h * 0.5f - safe.y) * upp - fit.margin;
    fit.usableBottom = (h * 0.5f - safe.y - safe.h) * upp + fit.margin;
    fit.usableLeft = (safe.x - w * 0.5f) * upp + fit.margin;
    fit.usableRight = (safe.x + safe.w - w * 0.5f) * upp - fit.margin;
    return fit;
}

ScreenFit FitScreen(const Scene& scene) { return FitScreen(scene.ScreenWidth(), scene.ScreenHeight(), scene.SafeArea()); }

ScreenFit FitCamera(const Camera& camera) {
    ScreenFit fit;
    fit.orthographicSize = camera.orthographicSize;
    fit.viewHeight = 2 * camera.orthographicSize;
    fit.viewWidth = fit.viewHeight * camera.Aspect();
    fit.margin = MARGIN_SHARE * fit.viewWidth;
    const Rect safe = camera.SafeViewRect();
    fit.usableLeft = safe.x + fit.margin;
    fit.usableRight = safe.x + safe.w - fit.margin;
    fit.usableBottom = safe.y + fit.margin;
    fit.usableTop = safe.y + safe.h - fit.margin;
    return fit;
}

}  // namespace cr::scene
