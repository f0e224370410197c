#pragma once
// The screens by name, once: what `--view NAME` opens, what the page reports as shown, and which
// navigation field holds each screen's object.

#include <span>
#include <string>
#include <string_view>

#include "platform/scene.h"
#include "ui/camera_view_mover.h"

namespace cr::scene {

struct NamedView {
    std::string_view name;
    GameObject* CameraViewMover::*view;  // the screen's object in the navigation
    void (*open)(CameraViewMover&);      // opens it as its button would
    // Stands over another view instead of beside it (the pause screen over the play field), or over
    // whatever view is shown (an overlay under the camera): it is the one shown while it is on and the
    // view under it is the one the camera is on.
    bool overlay = false;
};

// Every screen, in the order they are listed to a player who names one that does not exist.
std::span<const NamedView> NamedViews();

// The entry called `name`, or null.
const NamedView* FindView(std::string_view name);

// The names, comma-separated: "menu, play, …".
std::string ViewNames();

// The view the camera is on: the active view nearest to it (during a slide, the nearer end), or an
// overlay that is on over that view; empty when the scene has no views.
std::string ShownView(const Scene& scene);

}  // namespace cr::scene
