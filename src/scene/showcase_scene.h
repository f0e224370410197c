#pragma once
// A small fixed scene that exercises every kind of drawing: tinted, turned and mirrored sprites, text,
// a half-filled image and an annulus sector. Used to check the backends by eye and by reference image.

#include "scene/scene_catalog.h"

namespace cr::scene {

std::unique_ptr<SceneRun> BuildShowcaseScene(Scene& scene, const SceneContext& context, std::string& error);

}  // namespace cr::scene
