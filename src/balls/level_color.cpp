/*
 * Looks up a type's colour in the current level, falling back to grey when the lookup throws
 * std::out_of_range.
 */
#include "balls/level_color.h"

#include <stdexcept>
#include <string>

#include "game/game_manager.h"
#include "game/level.h"
#include "platform/log.h"

namespace cr {

Color LevelColorOrGrey(ColorType type) {
    try {
        // Any other exception passes through to the caller.
        return GameManager::gm->level->GetColorForType(type);
    } catch (const std::out_of_range&) {
        log::Line("no colour for type " + std::string(EnumName(type)) + " in this level; shown grey");
        return NEUTRAL_GREY;
    }
}

}  // namespace cr
