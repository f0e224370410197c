#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/log.h"

namespace cr {

namespace detail {

enum class ItemKind { Tween, Callback };

struct SequenceItem {
    ItemKind kind = ItemKind::Tween;
    double start = 0;
    // start + duration, worked out once: the sequence's duration is the largest of these, so reaching
    // the end compares equal and gives a fraction of exactly 1.
    double end = 0;
    Ease ease = Ease::OutQuad;
    std::function<void()> begin;  // for a callback: the call
    std::function<void(float)> apply;
    bool begun = false;
    bool fired = false;    // callback ran in the current pass
    float fraction = -1;   // last fraction applied; -1 = none yet
};

struct SequenceState {
    OwnerId owner = 0;
    const std::uint64_t* managerFrame = nullptr;
    std::uint64_t createdInFrame = 0;  // only the Steps of later frames advance it

    std::vector<SequenceItem> items;  // by start time; equal starts keep the order they were added in
    double duration = 0;
    Ease ease = Ease::Linear;
    int loops = 1;  // -1 = forever
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    std::function<void()> onComplete;

    bool started = false;  // has advanced: the item list is fixed from then on
    bool playing = true;
    bool finished = false;
    bool completing = false;  // inside Kill(true)
    bool dead = false;
    bool backwards = false;   // this pass runs backwards (yoyo)
    int passesDone = 0;
    double passTime = 0;
    double totalTime = 0;
    // Bumped by anything that takes the sequence out of the hands of code that is moving it (kill,
    // restart, jump to the end), so that code stops after the callback that did it.
    std::uint64_t revision = 0;
};

}  // namespace detail

namespace {

using detail::ItemKind;
using detail::SequenceItem;
using detail::SequenceState;

// Frame times are not exact in binary: 42 frames of 1/60 s must finish a 0.7 s sequence.
constexpr double END_TOLERANCE = 1e-5;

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

double NonNegative(float value, const char* what) {
    if (value >= 0) return value;
    log::Line(std::string("tween: negative ") + what + " " + std::to_string(value) + " counts as 0");
    return 0;
}

void AddItem(SequenceState& q, SequenceItem item) {
    q.duration = std::max(q.duration, item.end);
    const auto at = std::upper_bound(q.items.begin(), q.items.end(), item.start,
                                     [](double t, const SequenceItem& it) { return t < it.start; });
    q.items.insert(at, std::move(item));
}

// The sequence's own time, shaped by its curve, at the current place of the pass.
double ShapedTime(const SequenceState& q) {
    const double p = q.backwards ? q.duration - q.passTime : q.passTime;
    if (q.duration <= 0) return 0;
    if (q.ease == Ease::Linear) return p;  // spares the round trip through float
    return static_cast<double>(Evaluate(q.ease, static_cast<float>(p / q.duration))) * q.duration;
}

float Fraction(const SequenceItem& it, double s, bool backwards) {
    // A zero-length tween is a jump, taken on reaching its time in either direction.
    if (it.end <= it.start) return (backwards ? s > it.start : s >= it.start) ? 1.0f : 0.0f;
    if (s >= it.end) return 1.0f;
    if (s <= it.start) return 0.0f;
    return static_cast<float>((s - it.start) / (it.end - it.start));
}

// Brings every item to shaped time s. Forwards items are visited by start time, backwards in reverse,
// so of several tweens on one value the one nearest the time reached writes last. False when a
// callback took the sequence over; the caller must then leave it alone.
bool MoveTo(SequenceState& q, double s) {
    const auto revision = q.revision;
    const bool backwards = q.backwards;
    const std::size_t n = q.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        SequenceItem& it = q.items[backwards ? n - 1 - k : k];
        if (it.kind == ItemKind::Callback) {
            const bool reached = backwards ? s <= it.start : s >= it.start;
            if (it.fired || !reached) continue;
            it.fired = true;
            if (it.begin) it.begin();
        } else {
            if (!backwards && s < it.start) break;  // sorted: nothing further is reached yet
            if (!it.begun) {
                if (backwards) continue;  // never started, so nothing to take back
                it.begun = true;
                if (it.begin) it.begin();
                if (q.revision != revision) return false;
            }
            const float f = Fraction(it, s, backwards);
            if (f == it.fraction) continue;
            it.fraction = f;
            if (it.apply) it.apply(Evaluate(it.ease, f));
        }
        if (q.revision != revision) return false;
    }
    return true;
}

// Puts back the start values of every tween that has begun, latest first so the earliest wins.
bool Rewind(SequenceState& q) {
    const auto revision = q.revision;
    for (std::size_t k = q.items.size(); k-- > 0;) {
        SequenceItem& it = q.items[k];
        if (it.kind != ItemKind::Tween || !it.begun) continue;
        it.fraction = 0;
        if (it.apply) it.apply(Evaluate(it.ease, 0));
        if (q.revision != revision) return false;
    }
    return true;
}

void ResetCallbacks(SequenceState& q) {
    for (auto& it : q.items) it.fired = false;
}

bool BeginNextPass(SequenceState& q) {
    q.passTime = 0;
    ResetCallbacks(q);
    if (q.loopType == LoopType::Yoyo) {
        q.backwards = !q.backwards;
        return true;
    }
    return Rewind(q);
}

void RunOnComplete(SequenceState& q) {
    if (!q.onComplete) return;
    // Moved out: the action may set a new one, or end the sequence, while it runs.
    std::function<void()> action = std::move(q.onComplete);
    q.onComplete = nullptr;
    action();
    if (!q.dead && !q.onComplete) q.onComplete = std::move(action);  // kept for a restart
}

void Finish(SequenceState& q) {
    q.finished = true;
    q.playing = false;
    if (q.autoKill) q.dead = true;
    RunOnComplete(q);
}

void Advance(SequenceState& q, double dt) {
    q.started = true;
    const auto revision = q.revision;
    double left = dt;
    for (;;) {
        const double toEnd = q.duration - q.passTime;
        if (left + END_TOLERANCE < toEnd) {
            q.passTime += left;
            q.totalTime += left;
            MoveTo(q, ShapedTime(q));
            return;
        }
        left = std::max(0.0, left - toEnd);
        q.totalTime += toEnd;
        q.passTime = q.duration;
        if (!MoveTo(q, ShapedTime(q))) return;
        ++q.passesDone;
        if (q.loops >= 0 && q.passesDone >= q.loops) {
            Finish(q);
            return;
        }
        if (!BeginNextPass(q) || q.revision != revision) return;
        // An empty timeline looping forever would never use up the frame: one pass per Step.
        if (!q.playing || q.duration <= 0) return;
    }
}

void CompleteNow(SequenceState& q) {
    ++q.revision;
    const auto revision = q.revision;
    q.completing = true;
    q.started = true;
    q.playing = false;
    q.passTime = q.duration;
    if (!MoveTo(q, ShapedTime(q))) return;
    ++q.passesDone;
    // A yoyo that ends on a backwards pass ends on its start values.
    if (q.loops > q.passesDone && q.loopType == LoopType::Yoyo) {
        const bool lastBackwards = (q.loops - 1) % 2 == 1;
        if (lastBackwards != q.backwards) {
            if (!BeginNextPass(q)) return;
            q.passTime = q.duration;
            if (!MoveTo(q, ShapedTime(q))) return;
        }
    }
    if (q.revision != revision) return;
    q.completing = false;
    q.finished = true;
    q.dead = true;
    RunOnComplete(q);
}

}  // namespace

// ---- tween helpers

TweenRecipe TweenFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration,
                     Ease ease) {
    struct Link {
        std::function<float()> get;
        std::function<void(float)> set;
        float start = 0;
        float end = 0;
    };
    auto link = std::make_shared<Link>(Link{std::move(get), std::move(set), end, end});
    TweenRecipe recipe;
    recipe.duration = duration;
    recipe.ease = ease;
    recipe.begin = [link] {
        if (link->get) link->start = link->get();
    };
    // std::lerp is exact at both ends, so a finished tween holds its end value to the bit.
    recipe.apply = [link](float e) {
        if (link->set) link->set(std::lerp(link->start, link->end, e));
    };
    return recipe;
}

TweenRecipe TweenFloat3(std::function<std::array<float, 3>()> get,
                      std::function<void(const std::array<float, 3>&)> set, std::array<float, 3> end,
                      float duration, Ease ease) {
    struct Link {
        std::function<std::array<float, 3>()> get;
        std::function<void(const std::array<float, 3>&)> set;
        std::array<float, 3> start{};
        std::array<float, 3> end{};
    };
    auto link = std::make_shared<Link>(Link{std::move(get), std::move(set), end, end});
    TweenRecipe recipe;
    recipe.duration = duration;
    recipe.ease = ease;
    recipe.begin = [link] {
        if (link->get) link->start = link->get();
    };
    recipe.apply = [link](float e) {
        if (!link->set) return;
        std::array<float, 3> v{};
        for (std::size_t i = 0; i < 3; ++i) v[i] = std::lerp(link->start[i], link->end[i], e);
        link->set(v);
    };
    return recipe;
}

// ---- SequenceHandle

namespace {
// Builder calls go through here: only sequences that have not yet moved take new items.
SequenceState* Buildable(const std::weak_ptr<SequenceState>& weak, std::shared_ptr<SequenceState>& hold) {
    hold = weak.lock();
    if (!hold || hold->dead) return nullptr;
    if (hold->started) {
        log::Line("tween: sequence already running, new item ignored");
        return nullptr;
    }
    return hold.get();
}
}  // namespace

SequenceHandle& SequenceHandle::Append(TweenRecipe tween) {
    std::shared_ptr<SequenceState> hold;
    if (SequenceState* q = Buildable(state_, hold)) {
        SequenceItem it;
        it.start = q->duration;
        it.end = it.start + NonNegative(tween.duration, "duration");
        it.ease = tween.ease;
        it.begin = std::move(tween.begin);
        it.apply = std::move(tween.apply);
        AddItem(*q, std::move(it));
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    std::shared_ptr<SequenceState> hold;
    if (SequenceState* q = Buildable(state_, hold)) q->duration += NonNegative(seconds, "interval");
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float atTime, TweenRecipe tween) {
    std::shared_ptr<SequenceState> hold;
    if (SequenceState* q = Buildable(state_, hold)) {
        SequenceItem it;
        it.start = NonNegative(atTime, "insert time");
        it.end = it.start + NonNegative(tween.duration, "duration");
        it.ease = tween.ease;
        it.begin = std::move(tween.begin);
        it.apply = std::move(tween.apply);
        AddItem(*q, std::move(it));
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    std::shared_ptr<SequenceState> hold;
    if (SequenceState* q = Buildable(state_, hold)) {
        SequenceItem it;
        it.kind = ItemKind::Callback;
        it.start = it.end = q->duration;
        it.begin = std::move(callback);
        AddItem(*q, std::move(it));
    }
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float atTime, std::function<void()> callback) {
    std::shared_ptr<SequenceState> hold;
    if (SequenceState* q = Buildable(state_, hold)) {
        SequenceItem it;
        it.kind = ItemKind::Callback;
        it.start = it.end = NonNegative(atTime, "callback time");
        it.begin = std::move(callback);
        AddItem(*q, std::move(it));
    }
    return *this;
}

SequenceHandle& SequenceHandle::SetEase(Ease ease) {
    if (auto q = state_.lock(); q && !q->dead) q->ease = ease;
    return *this;
}

SequenceHandle& SequenceHandle::SetLoops(int loops, LoopType type) {
    if (auto q = state_.lock(); q && !q->dead) {
        q->loops = loops < 0 ? -1 : std::max(loops, 1);
        q->loopType = type;
    }
    return *this;
}

SequenceHandle& SequenceHandle::SetAutoKill(bool autoKill) {
    if (auto q = state_.lock(); q && !q->dead) q->autoKill = autoKill;
    return *this;
}

SequenceHandle& SequenceHandle::OnComplete(std::function<void()> action) {
    if (auto q = state_.lock(); q && !q->dead) q->onComplete = std::move(action);
    return *this;
}

SequenceHandle& SequenceHandle::Play() {
    if (auto q = state_.lock(); q && !q->dead && !q->finished && !q->completing) q->playing = true;
    return *this;
}

SequenceHandle& SequenceHandle::Pause() {
    if (auto q = state_.lock(); q && !q->dead) q->playing = false;
    return *this;
}

void SequenceHandle::Kill(bool complete) {
    // Held for the whole call: the completion action may drop the manager's own reference.
    const auto q = state_.lock();
    if (!q || q->dead) return;
    if (complete && q->completing) return;  // already on its way to the end
    if (complete && !q->finished) {
        CompleteNow(*q);
        return;
    }
    // Also stops a jump to the end that is under way: its completion action then never runs.
    ++q->revision;
    q->dead = true;
    q->playing = false;
}

void SequenceHandle::Restart() {
    const auto q = state_.lock();
    if (!q || q->dead || q->completing) return;
    ++q->revision;
    q->finished = false;
    q->playing = true;
    q->backwards = false;
    q->passesDone = 0;
    q->passTime = 0;
    q->totalTime = 0;
    q->createdInFrame = *q->managerFrame;
    ResetCallbacks(*q);
    Rewind(*q);
}

bool SequenceHandle::IsActive() const {
    const auto q = state_.lock();
    return q && !q->dead;
}

bool SequenceHandle::IsPlaying() const {
    const auto q = state_.lock();
    return q && !q->dead && q->playing && !q->finished && !q->completing;
}

float SequenceHandle::Elapsed() const {
    const auto q = state_.lock();
    return q ? static_cast<float>(q->totalTime) : 0.0f;
}

float SequenceHandle::Duration() const {
    const auto q = state_.lock();
    return q ? static_cast<float>(q->duration) : 0.0f;
}

// ---- TweenManager

// Room for the sequences a busy frame drops, so steady play never grows the list mid-game.
TweenManager::TweenManager() { graveyard_.reserve(64); }
TweenManager::~TweenManager() = default;

SequenceHandle TweenManager::NewSequence(OwnerId owner) {
    auto q = std::make_shared<SequenceState>();
    q->owner = owner;
    q->managerFrame = &frame_;
    q->createdInFrame = frame_;
    sequences_.push_back(q);
    return SequenceHandle(q);
}

SequenceHandle TweenManager::To(OwnerId owner, TweenRecipe tween) {
    SequenceHandle h = NewSequence(owner);
    h.Append(std::move(tween));
    return h;
}

void TweenManager::BeginFrame() {
    explicitFrames_ = true;
    ++frame_;
}

void TweenManager::Step(float dt) {
    if (stepping_) {
        log::Line("tween: Step called from inside a step, ignored");
        return;
    }
    if (!explicitFrames_) ++frame_;
    const double seconds = dt > 0 ? dt : 0.0;
    const SteppingFlag flag(stepping_);
    // Sequences created by callbacks below join the list behind `count` and wait for the next frame.
    // Nothing leaves the list before the loop is over, so indices and the states stay valid.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        SequenceState* q = sequences_[i].get();
        if (q->dead || !q->playing || q->finished || q->createdInFrame >= frame_) continue;
        Advance(*q, seconds);
    }
    // Dropped sequences go through a second list, so closures whose captures reach back into this
    // manager when destroyed find the list whole.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i]->dead) {
            graveyard_.push_back(std::move(sequences_[i]));
            continue;
        }
        if (i != kept) sequences_[kept] = std::move(sequences_[i]);
        ++kept;
    }
    sequences_.resize(kept);
    graveyard_.clear();
}

void TweenManager::KillOwner(OwnerId owner) {
    if (owner == 0) return;
    for (auto& q : sequences_) {
        if (q->owner != owner || q->dead) continue;
        ++q->revision;
        q->dead = true;
        q->playing = false;
    }
}

void TweenManager::KillAll() {
    for (auto& q : sequences_) {
        ++q->revision;
        q->dead = true;
        q->playing = false;
    }
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                                  [](const std::shared_ptr<SequenceState>& q) { return !q->dead; }));
}

}  // namespace cr
