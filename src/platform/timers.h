#pragma once
// Timed sequences on the frame loop: a wait of game time followed by one step, or a step that runs
// every frame until it says it is done. Lifetimes go through an owner id, as with tweens.
//
// Frame rule (shared with TweenManager): a timer created in frame F counts from the Step of frame
// F + 1, also when created inside a Step, so After(0.2) created in frame F fires in the Step of frame
// F + 12 at 60 frames per second. See BeginFrame for where frames begin.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace cr {

// Who a sequence or timer belongs to; 0 = nobody. (Declared alike in tween.h.)
using OwnerId = std::uint64_t;

class TimerQueue {
public:
    using TimerId = std::uint64_t;  // ids start at 1 and are never reused

    TimerQueue();
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // Waits `seconds` of game time, then runs `step` once. A wait of 0 fires at the next frame's Step.
    TimerId After(OwnerId owner, double seconds, std::function<void()> step);
    // Runs `step` at once with dt = 0, then once per Step with the frame's dt, until it returns true.
    TimerId EveryFrame(OwnerId owner, std::function<bool(float dt)> step);

    // Optional: call at the top of every frame, with the same meaning as TweenManager::BeginFrame.
    void BeginFrame();
    // One frame. Steps may create or cancel timers, themselves included.
    void Step(float dt);

    void Cancel(TimerId id);
    // Drops every pending timer of that owner; their steps never run. Owner 0 is nobody.
    void KillOwner(OwnerId owner);
    void Clear();

    bool IsPending(TimerId id) const;
    std::size_t ActiveCount() const;

private:
    struct Timer;
    std::vector<std::unique_ptr<Timer>> timers_;  // boxed, so a running step survives the list growing
    std::vector<std::unique_ptr<Timer>> graveyard_;  // reused by every Step
    std::uint64_t frame_ = 0;
    TimerId nextId_ = 1;
    bool explicitFrames_ = false;
    bool stepping_ = false;
};

}  // namespace cr
