/*
 * Polls the multiplier and its progress from GameManager and, when either has changed, moves the
 * bar's fill, directly or through a tween sequence owned by the image. lastLevel and lastProgress
 * both detect a change and record where the running animation is heading, so UpdateProgress
 * overwrites them only at its end. Start has to read the resting colour before the first
 * animation, because stopped and finished fades return to it.
 */
#include "ui/level_progress_view_updater.h"

#include "game/game_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace cr {

void LevelProgressViewUpdater::Awake() {
    if (!bar) bar = Object().GetComponent<UIImage>();
    if (!bar) log::Line("progress bar: no image on " + Object().Name());
}

void LevelProgressViewUpdater::Start() {
    if (!bar) return;
    bar->fillAmount = 0;
    color = bar->color;
}

void LevelProgressViewUpdater::Update() {
    if (!bar || !GameManager::gm) return;
    const int m = GameManager::gm->scoreMultiplier;
    const int p = GameManager::gm->scoreMultiplierProgress;
    if (m == lastLevel && p == lastProgress) return;
    UpdateProgress(m, p);
}

void LevelProgressViewUpdater::UpdateProgress(int multiplier, int progress) {
    if (!bar) return;
    // Whatever the previous animation was doing, the bar starts from where it was heading; for a
    // finished one that is where it already is.
    if (sequence.IsActive()) {
        sequence.Kill(false);
        // The cached numbers still describe the old target here: a fill heading for 2 of 4 jumps
        // to 0.5, and the next tween starts from there. The colour is put back too, since a fade
        // may have been cut short.
        bar->fillAmount = Fraction(lastProgress, lastLevel);
        bar->color = color;
    }
    const float target = Fraction(progress, multiplier);
    const int m = multiplier;
    const int p = progress;
    if (lastLevel < 1 || lastLevel > m) {
        bar->fillAmount = target;
    } else {
        TweenManager& tweens = GetScene().Tweens();
        const cr::OwnerId owner = bar->OwnerId();
        if (lastLevel == m) {
            sequence = tweens.NewSequence(owner).Append(FillTo(target, FILL_DURATION));
        } else if (p < 1) {
            // Insert at 0 runs the dimming alongside the first fill. The bar is emptied only once
            // its alpha is 0, and the alpha returns last; restored earlier, the full bar would
            // flash up again.
            sequence = tweens.NewSequence(owner)
                           .Append(FillTo(1, FILL_DURATION))
                           .Insert(0, AlphaTo(DIMMED_ALPHA, FILL_DURATION))
                           .Append(AlphaTo(0, FILL_DURATION))
                           .Append(FillTo(0, 0))
                           .Append(AlphaTo(color.a, 0));
        } else {
            sequence = tweens.NewSequence(owner)
                           .Append(FillTo(1, FILL_DURATION))
                           .Append(FillTo(0, 0))
                           .Append(FillTo(target, FILL_DURATION));
        }
        sequence.Play();
    }
    lastLevel = m;
    lastProgress = p;
}

float LevelProgressViewUpdater::Fraction(int progress, int multiplier) {
    // Guards the division; the casts matter as well, as 3 / 4 in integers would give 0 instead of
    // 0.75.
    if (multiplier < 1) return 0;
    return static_cast<float>(progress) / static_cast<float>(multiplier);
}

// The tweens reach only the image, which lives on the object that owns them.
TweenRecipe LevelProgressViewUpdater::FillTo(float end, float duration) const {
    UIImage* image = bar;
    return TweenFloat([image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; }, end,
                      duration);
}

TweenRecipe LevelProgressViewUpdater::AlphaTo(float end, float duration) const {
    UIImage* image = bar;
    return TweenFloat([image] { return image->color.a; }, [image](float v) { image->color.a = v; }, end, duration);
}

}  // namespace cr
