#pragma once
// The score line of the play view. It reads the score only every few frames and rebuilds the text only
// when the score changed, so a burst of absorbed balls costs one text at most per reading.
//
// Lives for the whole run; the cached score carries over between games (a new game's 0 shows at the
// next reading).

#include "platform/component.h"

namespace cr {

class Text;

class ScoreUIUpdater : public Component {
public:
    // Scene configuration.
    int updateEveryXFrames = 10;  // frames between two readings of the score
    Text* text = nullptr;         // the score text; the Text on this object unless the scene sets one

    // Per run.
    int lastValue = 0;  // the score the text shows
    int cframe = 0;     // frames left until the next reading; 0 at the first frame, so it reads at once

    void Awake() override;
    // First frame: "0".
    void Start() override;
    void Update() override;

    void UpdateScore(int score);
};

}  // namespace cr
