#pragma once
// Sizes a screen's canvas (the UIRect on this object) to cover exactly the camera's view, once, on its
// first frame; the canvas also moves onto its parent's origin, keeping its depth. Later changes of the
// screen or of the camera are not followed: run ResizeToFitCameraView again for that.

#include "platform/component.h"

namespace cr {

class UICanvasResizer : public Component {
public:
    void Start() override;

    // Height 2S / sy and width sy * (h * A) / sx in the canvas's own units, so that scaled by its
    // scale it is 2S high and 2S * A wide (S: the camera's orthographic size, A: its aspect ratio).
    void ResizeToFitCameraView();
};

}  // namespace cr
