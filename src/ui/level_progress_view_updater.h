#pragma once
// The multiplier progress bar: a filled image that shows how far the balls absorbed at this multiplier
// have come towards the next one (progress / multiplier). Every change of the two numbers animates the
// bar from the state the previous animation was heading for:
//   first update, or the multiplier fell   -> the new fill at once
//   progress changed, same multiplier      -> fill to the new fraction over 0.2 s
//   multiplier rose, progress 0            -> fill up while dimming, fade out, then empty at rest (0.4 s)
//   multiplier rose, progress already >= 1 -> fill up, empty, fill to the new fraction (0.4 s)
// (The last happens when two balls are absorbed in the same frame.)
//
// Lives for the whole run; the cached numbers carry over between games, so the fall to multiplier 1 at
// a new game empties the bar at once.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/tween.h"

namespace cr {

class UIImage;

class LevelProgressViewUpdater : public Component {
public:
    static constexpr float FILL_DURATION = 0.2f;  // each fill and each fade of the animations
    static constexpr float DIMMED_ALPHA = 0.8f;   // the bar's alpha while it fills up at a rise

    // Scene configuration: the bar; the UIImage on this object unless the scene sets one.
    UIImage* bar = nullptr;

    // Per run: the numbers of the last update; lastLevel < 1 until the first one.
    int lastLevel = 0;
    int lastProgress = 0;
    // The bar's resting colour, read on the first frame; every animation comes back to it.
    Color color;
    // The animation started last; stopped before the next one starts.
    SequenceHandle sequence;

    void Awake() override;
    // First frame: empty bar, resting colour read.
    void Start() override;
    void Update() override;

    void UpdateProgress(int multiplier, int progress);

    // progress / multiplier in single precision; an empty bar while there is no multiplier yet.
    static float Fraction(int progress, int multiplier);

private:
    TweenRecipe FillTo(float end, float duration) const;
    TweenRecipe AlphaTo(float end, float duration) const;
};

}  // namespace cr
