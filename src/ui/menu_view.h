#pragma once
// Base of the menu screens. A screen sits on its view object (the main menu's on the view's first
// child); while that view is active the back key runs the screen's own back action, once per press,
// except while the camera heads to the play field (the key pauses the game there) or the consent form
// stands over the screen (the key closes the form).
// The side screens place their views one screen width left or right of the scene origin when they
// are created, so the slot follows the screen's aspect ratio.

#include "platform/component.h"

namespace cr {

class Camera;

class MenuView : public Component {
public:
    // Checks the back key; an inactive view does not.
    void Update() override;

    // The screen's answer to the back key; the base does nothing.
    virtual void OnBackButton() {}

    // Sets the view's scene position to (-W, its y, its z) or (+W, its y, its z).
    void PositionViewOnTheLeftSide();
    void PositionViewOnTheRightSide();

    // Width of the camera's view in scene units, W = ((S + S) * pixelWidth) / pixelHeight, in single
    // precision, from the camera's size now (never cached: it follows the camera).
    static float ViewWidth(const Camera& camera);
    // The x of the slot left of the origin, ((S * -2) * pixelWidth) / pixelHeight.
    static float LeftSideX(const Camera& camera);
};

}  // namespace cr
