#pragma once
// Value animation on the frame loop. A tween moves one value towards an end value over a time, on its
// own easing curve; a sequence places tweens, waits and callbacks on a timeline and plays it, maybe
// looping, with its own curve over the whole timeline. Values are reached only through callbacks and
// lifetimes only through an owner id, so this knows nothing about the scene: removing an object is
// KillOwner with the object's id.
//
// Frame rule (shared with TimerQueue): a sequence first advances in the Step of the frame after the one
// it was created (or restarted) in, also when it was created by a callback inside a Step. So a 0.7 s
// sequence created in frame F ends in the Step of frame F + 42 at 60 frames per second. See BeginFrame
// for where frames begin.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ease.h"

namespace cr {

// Who a sequence or timer belongs to; 0 = nobody. Objects of the scene have ids above 0.
// (Declared alike in timers.h, so either header stands alone.)
using OwnerId = std::uint64_t;

// One value animation: from the value found when it starts to its end, over `duration` seconds.
struct TweenRecipe {
    float duration = 0;
    Ease ease = Ease::OutQuad;  // a single tween that names no curve eases out quadratically
    // Called once when the sequence's time first reaches the tween: it takes the start value then,
    // not at creation, so a chain on one value continues from where the previous link left it.
    std::function<void()> begin;
    // Receives the eased fraction: 0 at the start value, 1 at the end value (beyond 1 for OutBack).
    std::function<void(float eased)> apply;
};

TweenRecipe TweenFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration,
                     Ease ease = Ease::OutQuad);
// Three floats at once (positions, scales): one fraction drives all three.
TweenRecipe TweenFloat3(std::function<std::array<float, 3>()> get,
                      std::function<void(const std::array<float, 3>&)> set, std::array<float, 3> end,
                      float duration, Ease ease = Ease::OutQuad);

enum class LoopType {
    Restart,  // every pass starts again from the start values
    Yoyo,     // every pass plays the previous one backwards
};

namespace detail {
struct SequenceState;
}

// A handle to a sequence, cheap to copy. It stays safe after the sequence is gone: every call is then
// a no-op and IsActive() is false. A default-constructed handle refers to no sequence.
class SequenceHandle {
public:
    SequenceHandle() = default;

    // ---- building: only until the sequence first advances; later additions are logged and ignored.
    // Append places the item after everything so far, inserted items included.
    SequenceHandle& Append(TweenRecipe tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& Insert(float atTime, TweenRecipe tween);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float atTime, std::function<void()> callback);

    // ---- settings: any time
    // Reshapes the sequence's own time; each tween inside keeps its own curve. Default Linear.
    SequenceHandle& SetEase(Ease ease);
    // Number of passes; -1 (any negative) = forever, 0 counts as 1.
    SequenceHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Off: the sequence stays alive, and restartable, after it finishes instead of being discarded.
    SequenceHandle& SetAutoKill(bool autoKill);
    // Runs once when the last pass ends (never for endless loops), or on Kill(true).
    SequenceHandle& OnComplete(std::function<void()> action);

    // ---- control
    // Sequences play from creation unless paused. Play resumes; it does not replay a finished one.
    SequenceHandle& Play();
    SequenceHandle& Pause();
    // complete = false: stops where it is, no completion action. complete = true: jumps to the end
    // state of the last pass (of the current pass when looping forever), runs callbacks not yet
    // passed in the pass it was in, then the completion action. A finished sequence is only removed.
    void Kill(bool complete = false);
    // Rewinds to time 0, putting back the start values taken so far, and plays again from the next
    // frame on; also after finishing when auto-kill is off.
    void Restart();

    bool IsActive() const;   // alive: playing, paused, or finished and kept
    bool IsPlaying() const;  // alive, not paused and not finished
    float Elapsed() const;   // seconds played since creation or the last restart, over all passes
    float Duration() const;  // one pass

private:
    friend class TweenManager;
    explicit SequenceHandle(std::weak_ptr<detail::SequenceState> state) : state_(std::move(state)) {}
    std::weak_ptr<detail::SequenceState> state_;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    // Sequences keep a pointer to their manager's frame counter.
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    SequenceHandle NewSequence(OwnerId owner);
    // A sequence of one tween: sequence time linear, the tween on its own curve.
    SequenceHandle To(OwnerId owner, TweenRecipe tween);

    // Optional: call at the top of every frame. Then anything created at any point of frame F, before
    // or after the Step, first advances in the Step of frame F + 1. Until it is first called each Step
    // begins a frame, which gives the same result for everything created inside or after a Step but
    // advances a sequence created earlier in the frame already in that frame's Step.
    void BeginFrame();
    // Advances every playing sequence by one frame. Completion actions and callbacks may create,
    // kill or restart any sequence, their own included, and call KillOwner.
    void Step(float dt);

    // Drops every sequence of that owner: no further step, no callback or completion action ever
    // runs. Owner 0 is nobody, so it drops nothing.
    void KillOwner(OwnerId owner);
    void KillAll();
    std::size_t ActiveCount() const;

private:
    std::vector<std::shared_ptr<detail::SequenceState>> sequences_;
    std::vector<std::shared_ptr<detail::SequenceState>> graveyard_;  // reused by every Step
    std::uint64_t frame_ = 0;
    bool explicitFrames_ = false;
    bool stepping_ = false;
};

}  // namespace cr
