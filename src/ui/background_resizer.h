#pragma once
// Stretches a background sprite (the SpriteRenderer on this object) to fill the camera's view, once,
// on its first frame. Width and height are stretched independently: the picture is never cropped, so
// it must be one that survives a change of proportions (a gradient, a vignette).

#include "platform/component.h"

namespace cr {

class BackgroundResizer : public Component {
public:
    void Start() override;

    // Scale x = ((S * A) / (ex * sx)) * sx, scale y = (S / (ey * sy)) * sy, z kept (S: the camera's
    // orthographic size, A: its aspect ratio, ex and ey: the sprite's half size, sx and sy: the scale
    // before).
    void ResizeToFitCameraView();
};

}  // namespace cr
