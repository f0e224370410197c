#pragma once
// The first-level demonstration on the play view: its ball, its hand, its line and the note that a
// tap skips it, and the screen-wide button that takes that tap.

namespace cr {
class FirstLevelDemo;
class GameObject;
class Scene;
}  // namespace cr

namespace cr::scene {

// Builds it under the play view (centred on the ring), off until it runs. `allowed`: this run may show
// it to a new player. Components are added, not yet created.
FirstLevelDemo& BuildFirstLevelDemo(Scene& scene, GameObject& playView, bool allowed);

}  // namespace cr::scene
