#pragma once
// Slides the camera between the play view and the menu views.

#include "platform/component.h"

namespace cr {

// Stand-in until view navigation is built: it registers itself and moves nothing yet. The operations
// are virtual so a test can watch when the controller asks for a view.
class CameraViewMover : public Component {
public:
    static inline CameraViewMover* cvm = nullptr;

    void Awake() override;
    void OnDestroy() override;

    virtual void ShowLevelCompleteView();
    virtual void ShowGameOverView();
};

}  // namespace cr
