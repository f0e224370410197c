#include "balls/ball_flight.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "balls/ball.h"
#include "fx/color_symbol_mark.h"
#include "fx/color_symbols.h"
#include "game/game_manager.h"
#include "platform/game_object.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "ring/gyro.h"

namespace cr {

namespace {

// A ball touches once it overlaps the ring's rim by a fifth of its radius, so it visibly meets it.
constexpr float CONTACT_RADIUS_SHARE = 0.8f;
// The longest step a ball flies before it tests for contact: one frame at 60 frames a second, the
// rate the ring's band and the contact distance are made for. A longer frame (a stutter; the scene
// caps it at 1/3 s) is flown in equal steps no longer than this, so the ball meets the ring where it
// would at 60: tested once at the end of the frame, it would be deep in the band or in the ring's
// hole by then, where its probe finds no colour.
constexpr float MAX_STEP_TIME = 1.0f / 60.0f;
// Gaps from removed balls are closed once they are this many, and a quarter of the slots.
constexpr std::uint32_t COMPACT_AT = 16;
// What a ball without a colour shape watches: it never changes.
constexpr float NO_FADE = 1.0f;

}  // namespace

BallFlight& BallFlight::Of(Scene& scene) {
    if (auto* f = dynamic_cast<BallFlight*>(scene.GetBulkStepper())) return *f;
    auto made = std::make_unique<BallFlight>(scene);
    BallFlight& ref = *made;
    scene.SetBulkStepper(std::move(made));
    return ref;
}

BallFlight::BallFlight(Scene& scene) : scene_(scene) {
    // A busy moment's landings fit without growing mid-game.
    landed_.reserve(64);
}

BallFlight::~BallFlight() = default;

std::uint32_t BallFlight::Add(Ball& ball) {
    assert(!ball.Object().Parent() && "a ball flies in world units: its object is a root");
    if (size_ == chunks_.size() * CHUNK) chunks_.push_back(std::make_unique<Chunk>());
    // Balls arrive in creation order; should one awake after a later one, it still takes its place.
    std::uint32_t at = size_;
    while (at > 0 && SerialAt(at - 1) > ball.Serial()) --at;
    for (std::uint32_t i = size_; i > at; --i) Move(i - 1, i);
    if (at < cursor_) ++cursor_;
    ++size_;
    Flight& f = At(at);
    f.dir = ball.dir;
    f.radius = ball.radius;
    f.flags = (ball.Started() ? STARTED : 0) | (ball.IsActiveAndEnabled() ? LIVE : 0) |
              (ball.isFinalDestinationNotReached ? IN_FLIGHT : 0);
    SerialAt(at) = ball.Serial();
    BallAt(at) = &ball;
    // Read once: the template sets what a shape fades with before the ball wakes.
    const ColorSymbolMark* m = ball.symbol;
    FadeAt(at) = m && m->fadeWith ? &m->fadeWith->color.a : &NO_FADE;
    ball.Object().KeepLocalPositionIn(&f.position);
    NoteNext();
    return at;
}

void BallFlight::Move(std::uint32_t from, std::uint32_t to) {
    At(to) = At(from);
    SerialAt(to) = SerialAt(from);
    FadeAt(to) = FadeAt(from);
    ShownFadeAt(to) = ShownFadeAt(from);
    Ball* b = BallAt(from);
    BallAt(to) = b;
    if (!b) return;
    b->slot_ = to;
    b->Object().KeepLocalPositionIn(&At(to).position);
}

void BallFlight::Remove(std::uint32_t slot) {
    Ball* b = BallAt(slot);
    assert(b && "a ball leaves its flight once");
    b->Object().KeepLocalPositionIn(nullptr);
    BallAt(slot) = nullptr;
    At(slot).flags = 0;
    ++dead_;
    std::erase(landed_, b);
}

void BallFlight::SetLive(std::uint32_t slot, bool live) {
    Flight& f = At(slot);
    f.flags = live ? (f.flags | LIVE) : (f.flags & ~LIVE);
}

void BallFlight::Land(std::uint32_t slot) {
    At(slot).flags &= ~IN_FLIGHT;
    landed_.push_back(BallAt(slot));
}

void BallFlight::Compact() {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < size_; ++i) {
        if (!BallAt(i)) continue;
        if (kept != i) Move(i, kept);
        ++kept;
    }
    size_ = kept;
    dead_ = 0;
}

void BallFlight::BeginUpdates() {
    if (dead_ == size_ || (dead_ >= COMPACT_AT && dead_ * 4 >= size_)) Compact();
    cursor_ = 0;
    const float dt = scene_.GetTime().deltaTime;
    // One step at 60 frames a second and faster, so those frames fly exactly as they always have.
    steps_ = std::max(1, static_cast<int>(std::ceil(dt / MAX_STEP_TIME)));
    step_ = dt / static_cast<float>(steps_);
    NoteNext();
}

void BallFlight::UpdateBefore(std::uint64_t serial) {
    // A landing's consequences may add balls (at the end, or before the cursor); size_ is read anew.
    // Mostly every ball left comes before `serial`: then their serials need no look each.
    while (cursor_ < size_ && SerialAt(size_ - 1) < serial) Step(cursor_++);
    while (cursor_ < size_ && SerialAt(cursor_) < serial) Step(cursor_++);
    NoteNext();
}

void BallFlight::NoteNext() { nextSerial = cursor_ < size_ ? SerialAt(cursor_) : NONE; }

// A ball's Update: fly while the game plays, test for the ring after each step, and go with a game
// that ended.
void BallFlight::Step(std::uint32_t i) {
    Flight& f = At(i);
    if ((f.flags & (STARTED | LIVE)) != (STARTED | LIVE)) return;
    GameManager* gm = GameManager::gm;
    if (!gm) return;  // no game to fly in (a template shown on its own)
    Ball* ball = BallAt(i);
    for (int k = 0; k < steps_ && gm->isPlaying && (f.flags & IN_FLIGHT); ++k) {
        f.position = f.position + f.dir * step_ * gm->BallSpeed;
        if (!Gyro::g) continue;  // no ring to touch
        if (!(f.position.Length() < CONTACT_RADIUS_SHARE * f.radius + Gyro::g->radius)) continue;
        // What the landing sets off may move the slots; it ends this ball's flight in any case.
        ball->Land();
        break;
    }
    // Also ends an absorb or dissolve animation, and takes the ball whose own contact just ended the game.
    if (GameManager::gm->isGameOver) ball->DestroyBall();
}

void BallFlight::LateUpdate() {
    // What a flying ball's shape shows changes only with the aid's setting and its body's alpha (its
    // colour comes with the ball's, which refreshes the shape at once), and the shape's renderers are
    // its own. So the shapes whose inputs changed are refreshed — what each one's own LateUpdate did
    // every frame, with the same picture; nothing else reads those renderers in between. While the aid
    // is off every shape is hidden and nothing of them is seen: their colours catch up with their
    // bodies when the aid comes on, when every shape is refreshed.
    const int shown = SymbolsShown() ? 1 : 0;
    const bool all = shown != shapesShown_;
    shapesShown_ = shown;
    if (shown || all) {
        for (std::uint32_t i = 0; i < size_; ++i) {
            if (i + 16 < size_) __builtin_prefetch(FadeAt(i + 16));
            std::uint32_t& flags = At(i).flags;
            if (!(flags & IN_FLIGHT)) continue;  // landed ones follow below; removed ones are gone
            // Bits, not values: the same bits give the same colours, NaN or not. memcpy rather than
            // std::bit_cast, which the browser build's standard library lacks.
            std::uint32_t fade;
            static_assert(sizeof fade == sizeof *FadeAt(i));
            std::memcpy(&fade, FadeAt(i), sizeof fade);
            if (!all && (flags & SHAPE_SEEN) && fade == ShownFadeAt(i)) continue;
            if (RefreshShape(*BallAt(i))) {
                flags |= SHAPE_SEEN;
                ShownFadeAt(i) = fade;
            } else {
                flags &= ~SHAPE_SEEN;
            }
        }
    }
    for (Ball* b : landed_) RefreshShape(*b);
}

bool BallFlight::RefreshShape(Ball& ball) {
    ColorSymbolMark* m = ball.symbol;
    if (!m || !m->Started() || !m->IsActiveAndEnabled()) return false;
    m->Refresh();
    return true;
}

}  // namespace cr
