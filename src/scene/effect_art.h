#pragma once
// The end-of-game effects as the scene shows them: the "GameOverEffect" template (a white flash over a
// red-orange wave that opens from the ring centre), the "LevelCompletedEffect" template (a golden
// starburst glare), and the red border panel pulsed by GameOverBorderFlash. All art is generated here.

#include <memory>

#include "platform/image.h"
#include "platform/scene.h"

namespace cr {
class GameOverBorderFlash;
}

namespace cr::scene {

// Draw order: above the ring and the balls; the border above everything else on screen.
inline constexpr int EFFECT_WAVE_ORDER = 200;
inline constexpr int EFFECT_FLASH_ORDER = 210;
inline constexpr int EFFECT_GLARE_ORDER = 220;
inline constexpr int BORDER_ORDER = 300;

// The wave's shape size, world units. Its hole is 0.416 x this when the copy goes (at 60 frames per
// second), so it opens to just about the ring's outer edge (1.5); the outer radius, twice this, is
// beyond every corner of the view, so everything outside the hole is tinted.
inline constexpr float WAVE_SIZE = 3.6f;
// The flash's diameter and the glare's at scale 1, world units. The glare starts at GLARE_START_SCALE
// and grows to 1.7.
inline constexpr float FLASH_DIAMETER = 6.0f;
inline constexpr float GLARE_DIAMETER = 3.0f;
inline constexpr float GLARE_START_SCALE = 0.6f;

// Registers "GameOverEffect" (root with GameOverEffect; children "InitialBlast" and "AfterWave") and
// "LevelCompletedEffect" (root with LevelCompletedEffect; child "Glare"). debugKeys goes to every copy.
void RegisterEffectTemplates(Scene& scene, bool debugKeys);

// The red border: "GameOverPanel" under `parent` with a UIImage of `width` x `height` world units
// (the camera's view, when parented to the camera at its origin), clear until the flash colours it.
GameObject& BuildBorderPanel(Scene& scene, GameObject* parent, float width, float height);

// The whole border pulse: the panel under `camera`, sized to its view, and the GameOverBorderFlash on
// the camera object that drives it. Components are added, not yet created: the caller runs
// scene.AwakePending() once the rest of the scene is in.
GameOverBorderFlash& AddBorderFlash(Scene& scene, GameObject& camera, float viewWidth, float viewHeight,
                                    bool debugKeys);

// The pictures, white or golden with straight alpha; shared by every copy.
std::shared_ptr<const Sprite> FlashSprite();
std::shared_ptr<const Sprite> GlareSprite();
// A vignette: clear in the middle, soft opaque edges, drawn white so the image's tint gives its colour.
std::shared_ptr<const Sprite> BorderSprite(float width, float height);

}  // namespace cr::scene
