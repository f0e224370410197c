#pragma once
// The hand hint shown once, in the first game of a run, to teach the drag.

#include "platform/component.h"

namespace cr {

// Stand-in until the HUD is built: it shows nothing yet.
class Hint : public Component {
public:
    virtual void Show();
};

}  // namespace cr
