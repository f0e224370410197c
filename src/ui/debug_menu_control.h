#pragma once
// Shows and hides the debug panel, the object this sits on. Every slide to the play field shows it
// again; only its own hide button takes it away.

#include "platform/component.h"

namespace cr {

class DebugMenuControl : public Component {
public:
    void ShowDebugMenu();
    void HideDebugMenu();
};

}  // namespace cr
