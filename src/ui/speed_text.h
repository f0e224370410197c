#pragma once
// A debug line of the play view with the current ball speed ("Ball speed: 1.30"). Always a '.' before
// the two decimals, whatever the device's number format, so screenshots and logs read the same.

#include <string>

#include "platform/component.h"

namespace cr {

class Text;

class SpeedText : public Component {
public:
    // Scene configuration: the line; the Text on this object unless the scene sets one.
    Text* text = nullptr;

    void Awake() override;
    // Every frame, without caching: it is a debug aid.
    void Update() override;

    // "Ball speed: " and the speed with exactly two decimals.
    static std::string SpeedLine(float speed);
};

}  // namespace cr
