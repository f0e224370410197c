#pragma once
// The celebration played at the ring when a level is completed; carried by copies of the template
// "LevelCompletedEffect".

#include "platform/component.h"

namespace cr {

// Stand-in until the visual effects are built: it plays nothing yet. Virtual so a test can watch the call.
class LevelCompletedEffect : public Component {
public:
    virtual void RunEffect();
};

}  // namespace cr
