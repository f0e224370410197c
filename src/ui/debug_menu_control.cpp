/*
 * Both calls only switch the active state of the object that carries the component.
 */
#include "ui/debug_menu_control.h"

#include "platform/game_object.h"

namespace cr {

void DebugMenuControl::ShowDebugMenu() { Object().SetActive(true); }

void DebugMenuControl::HideDebugMenu() { Object().SetActive(false); }

}  // namespace cr
