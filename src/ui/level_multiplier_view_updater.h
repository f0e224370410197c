#pragma once
// The multiplier label of the play view ("x 3"), rebuilt only when the multiplier changes.
//
// Lives for the whole run. Before the first game the multiplier is 0, the same as the cache, so the
// label keeps the scene's own text until a game starts.

#include "platform/component.h"

namespace cr {

class Text;

class LevelMultiplierViewUpdater : public Component {
public:
    // Scene configuration: the label; the Text on this object unless the scene sets one.
    Text* text = nullptr;

    // Per run: the multiplier the label shows.
    int lastLevel = 0;

    void Awake() override;
    void Update() override;

    void UpdateMultiplierText(int multiplier);
};

}  // namespace cr
