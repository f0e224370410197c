#include "platform/timers.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/log.h"

namespace cr {
namespace {
// Frame times such as 1/60 s are not exact in binary; twelve of them must still make 0.2 s.
constexpr double WAIT_TOLERANCE = 1e-6;

// Set for the length of a Step, also when a step's code throws out of it.
class SteppingFlag {
public:
    explicit SteppingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~SteppingFlag() { flag_ = false; }
    SteppingFlag(const SteppingFlag&) = delete;
    SteppingFlag& operator=(const SteppingFlag&) = delete;

private:
    bool& flag_;
};
}  // namespace

struct TimerQueue::Timer {
    TimerId id = 0;
    OwnerId owner = 0;
    std::uint64_t createdInFrame = 0;  // only the Steps of later frames run it
    bool everyFrame = false;
    double seconds = 0;
    double elapsed = 0;  // in double: thousands of frames of float error would move the firing frame
    std::function<void()> after;
    std::function<bool(float)> frame;
    // Dropped timers stay in the list until the end of a Step, because one may be running right now.
    bool dead = false;
};

TimerQueue::TimerQueue() = default;
TimerQueue::~TimerQueue() = default;

TimerQueue::TimerId TimerQueue::After(OwnerId owner, double seconds, std::function<void()> step) {
    if (seconds < 0) {
        log::Line("timers: negative wait " + std::to_string(seconds) + " s counts as 0");
        seconds = 0;
    }
    auto t = std::make_unique<Timer>();
    t->id = nextId_++;
    t->owner = owner;
    t->createdInFrame = frame_;
    t->seconds = seconds;
    t->after = std::move(step);
    const TimerId id = t->id;
    timers_.push_back(std::move(t));
    return id;
}

TimerQueue::TimerId TimerQueue::EveryFrame(OwnerId owner, std::function<bool(float dt)> step) {
    auto t = std::make_unique<Timer>();
    t->id = nextId_++;
    t->owner = owner;
    t->createdInFrame = frame_;
    t->everyFrame = true;
    t->frame = std::move(step);
    Timer* running = t.get();
    const TimerId id = t->id;
    // Listed before the first run, so that run can already drop it through KillOwner.
    timers_.push_back(std::move(t));
    if (!running->frame || running->frame(0.0f)) running->dead = true;
    return id;
}

void TimerQueue::BeginFrame() {
    explicitFrames_ = true;
    ++frame_;
}

void TimerQueue::Step(float dt) {
    if (stepping_) {
        log::Line("timers: Step called from inside a step, ignored");
        return;
    }
    if (!explicitFrames_) ++frame_;
    const double seconds = dt > 0 ? dt : 0.0;
    const SteppingFlag flag(stepping_);
    // Timers created by the steps below join the list behind `count` and wait for the next frame.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || t->createdInFrame >= frame_) continue;
        if (t->everyFrame) {
            if (t->frame(static_cast<float>(seconds))) t->dead = true;
        } else {
            t->elapsed += seconds;
            if (t->elapsed >= t->seconds - WAIT_TOLERANCE) {
                t->dead = true;
                if (t->after) t->after();
            }
        }
    }
    // Dropped timers go through a second list, so closures whose captures reach back into this
    // queue when destroyed find the list whole.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i]->dead) {
            graveyard_.push_back(std::move(timers_[i]));
            continue;
        }
        if (i != kept) timers_[kept] = std::move(timers_[i]);
        ++kept;
    }
    timers_.resize(kept);
    graveyard_.clear();
}

void TimerQueue::Cancel(TimerId id) {
    for (auto& t : timers_)
        if (t->id == id) t->dead = true;
}

void TimerQueue::KillOwner(OwnerId owner) {
    if (owner == 0) return;
    for (auto& t : timers_)
        if (t->owner == owner) t->dead = true;
}

void TimerQueue::Clear() {
    for (auto& t : timers_) t->dead = true;
}

bool TimerQueue::IsPending(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [id](const std::unique_ptr<Timer>& t) { return t->id == id && !t->dead; });
}

std::size_t TimerQueue::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(),
                                                  [](const std::unique_ptr<Timer>& t) { return !t->dead; }));
}

}  // namespace cr
