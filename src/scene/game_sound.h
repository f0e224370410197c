#pragma once
// The scene's sound: the effect pool with the synthesised clips, and the music player with the tracks
// of the music file (resource "music"). A music file that cannot be used costs one log line and the
// music, never the game.

namespace cr {
class Resources;
class Scene;
}  // namespace cr

namespace cr::scene {

void BuildSound(Scene& scene, const Resources& resources);

}  // namespace cr::scene
