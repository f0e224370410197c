#pragma once
// The scene's sound: the effect pool with the synthesised clips, and the music player with the tracks
// of the music file (resource "music"). A music file that cannot be used costs one log line and the
// music, never the game.

namespace cr {
class GameObject;
class Resources;
class Scene;
}  // namespace cr

namespace cr::scene {

// In two steps, so a start made in short steps can run them apart: the effects on a new object, then
// the music on it, which reads its file.
GameObject& BuildSoundEffects(Scene& scene);
void BuildMusic(GameObject& audio, const Resources& resources);

}  // namespace cr::scene
