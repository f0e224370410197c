#pragma once
// The burst played at the ring when it dies; carried by copies of the template "GameOverEffect".

#include "platform/component.h"

namespace cr {

// Stand-in until the visual effects are built: it plays nothing yet. Virtual so a test can watch the calls.
class GameOverEffect : public Component {
public:
    virtual void RunAfterWave();
    virtual void RunInitialBlast();
};

}  // namespace cr
