#pragma once
// What the local ad network puts on screen: the interstitial as a full-screen overlay above the game,
// and the banner as a strip across the top. Both hang under the main camera, so they cover the view
// wherever the camera has slid to, and both carry a house ad for the game itself.

#include <functional>

#include "platform/component.h"

namespace cr {

class Button;
class Scene;

class AdOverlay : public Component {
public:
    static constexpr int SORTING_ORDER = 30000;  // above every part of the game, banners included

    // Builds an overlay covering the main camera's view (the scene root's centre without a camera).
    static AdOverlay& Open(Scene& scene);

    // The close button was pressed. The overlay stays until Remove.
    std::function<void()> onClose;
    // Its objects are leaving the scene, whoever removes them (Remove, the camera going, the scene ending).
    std::function<void()> onRemoved;

    // Takes the overlay off the screen at the end of the frame; onClose is not called.
    void Remove();
    Button& CloseButton() const { return *closeButton_; }

    void OnDestroy() override;

private:
    Button* closeButton_ = nullptr;
};

class AdBannerView : public Component {
public:
    static constexpr int SORTING_ORDER = 20000;  // above the game, under an interstitial

    // A strip across the top of the main camera's view.
    static AdBannerView& Open(Scene& scene);

    std::function<void()> onRemoved;
    void Remove();

    void OnDestroy() override;
};

}  // namespace cr
