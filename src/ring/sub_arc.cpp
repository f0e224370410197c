/*
 * Ties a ring segment's parts together: the pixel hit test, the life display and the tinted
 * sprite. Awake looks up the first and last on the same object, and later calls go through those
 * pointers. A missing hit test counts as no hit, and a missing life display ignores the update.
 */
#include "ring/sub_arc.h"

#include <stdexcept>
#include <string>

#include "game/game_manager.h"
#include "game/level.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "ring/color_per_pixel_detection_with_rotation.h"
#include "ring/life.h"

namespace cr {

void SubArc::Awake() {
    colorPerPixelDetectionWithRotation = Object().GetComponent<ColorPerPixelDetectionWithRotation>();
    renderer_ = Object().GetComponent<SpriteRenderer>();
}

bool SubArc::IsCrashed(Vec3 p) const {
    return colorPerPixelDetectionWithRotation && colorPerPixelDetectionWithRotation->IsCrashed(p);
}

void SubArc::SetLife(float fraction) {
    if (life) life->SetLife(fraction);
}

void SubArc::SetColor(ColorType type) {
    // Stored before the early returns, so the type holds even when no tint can be applied.
    CType = type;
    if (!renderer_) return;
    const GameManager* gm = GameManager::gm;
    if (!gm || !gm->level) {
        log::Line("no level to colour the ring segment from");
        return;
    }
    try {
        renderer_->color = gm->level->GetColorForType(type);
    } catch (const std::out_of_range&) {
        // The level's colour set is too short for this type: the segment still plays, plainly drawn.
        log::Line("no colour in the level for type: " + std::string(EnumName(type)));
        renderer_->color = NEUTRAL_GREY;
    }
}

}  // namespace cr
