/*
 * Defines the shared power-up constants, which balls refer to by address.
 */
#include "game/power_up.h"

namespace cr {

const PowerUp PowerUp::none{PowerUpType::NONE};
const PowerUp PowerUp::health{PowerUpType::HEALTH};

}  // namespace cr
