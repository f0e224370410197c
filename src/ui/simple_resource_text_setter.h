#pragma once
// Puts one text of the table into a fixed caption (the Text on the same object) on the caption's first
// frame. The caption is set once: later changes of the table do not reach it.

#include <string>

#include "platform/component.h"

namespace cr {

class SimpleResourceTextSetter : public Component {
public:
    // Scene configuration.
    std::string textToSet;       // a property name of Texts, exactly as written there ("Settings")
    bool colonAtTheEnd = false;  // the caption reads "<text>:"

    void Start() override;
};

}  // namespace cr
