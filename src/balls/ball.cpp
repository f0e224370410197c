/*
 * Sets a ball on its line towards the centre and settles what its landing means. The ball holds a
 * slot in the scene's BallFlight from Awake to OnDestroy and reports its direction, radius and
 * live state there. On landing, the ring's colour just ahead decides: a match heals, scores and
 * absorbs the ball, anything else takes a hit and dissolves it. Both endings are tween sequences
 * that destroy the object when they complete.
 */
#include "balls/ball.h"

#include <algorithm>
#include <cmath>

#include "balls/ball_flight.h"
#include "balls/ball_score_fade_out.h"
#include "balls/level_color.h"
#include "fx/audio_controller.h"
#include "fx/color_symbol_mark.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "game/power_up.h"
#include "platform/game_object.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "ring/gyro.h"

namespace cr {

namespace {

// The colour is read this many radii ahead, inside the ring's band rather than at its edge.
constexpr float PROBE_RADII = 2.0f;
// The score label appears this far back along the flight line, clear of the ring.
constexpr float LABEL_BACK_OFFSET = 0.2f;
// The absorbed body sinks this share of a radius past the ring's edge.
constexpr float ABSORB_SINK_SHARE = 0.2f;

// The absorbing steps follow one another, so the ball is destroyed 0.3 + 0.3 + 0.4 = 1 second
// after it lands.
constexpr float ABSORB_SHRINK_TIME = 0.3f;
constexpr float ABSORB_HOLD_TIME = 0.3f;
constexpr float ABSORB_TRAIL_FADE_TIME = 0.4f;
// The dissolving steps start together, so the longest one sets the end: 0.3 seconds for a ball
// with a body.
constexpr float DISSOLVE_TIME = 0.3f;
constexpr float DISSOLVE_SCALE = 2.0f;
constexpr float DISSOLVE_TRAIL_FADE_TIME = 0.2f;

// The recipe keeps a reference to the object, which must therefore live as long as the tween runs.
// The same holds for MoveTo and FadeTo.
TweenRecipe ScaleTo(GameObject& o, float end, float duration) {
    return TweenFloat3([&o] { const Vec3 s = o.LocalScale(); return std::array<float, 3>{s.x, s.y, s.z}; },
                       [&o](const std::array<float, 3>& v) { o.SetLocalScale({v[0], v[1], v[2]}); },
                       {end, end, end}, duration);
}

TweenRecipe MoveTo(GameObject& o, Vec3 end, float duration) {
    return TweenFloat3([&o] {
                           const Vec3 p = o.Position();
                           return std::array<float, 3>{p.x, p.y, p.z};
                       },
                       [&o](const std::array<float, 3>& v) { o.SetPosition({v[0], v[1], v[2]}); },
                       {end.x, end.y, end.z}, duration);
}

TweenRecipe FadeTo(Renderer& r, float end, float duration) {
    return TweenFloat([&r] { return r.color.a; }, [&r](float a) { r.color.a = a; }, end, duration);
}

}  // namespace

const std::array<ColorType, 6>& Ball::GetAllColorTpes() {
    // Filled on first use and kept for the rest of the run.
    static const std::array<ColorType, 6> ctasarray = [] {
        std::array<ColorType, 6> all{};
        // Index i holds the colour whose value is i, which lets GetRandomColor pick by number.
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<ColorType>(i);
        return all;
    }();
    return ctasarray;
}

ColorType Ball::GetRandomColor() {
    GameManager& gm = *GameManager::gm;
    const int i = gm.GetScene().GetRandom().Range(0, gm.level->NumOfColors());
    return GetAllColorTpes()[static_cast<std::size_t>(i)];
}

void Ball::Awake() {
    powerUp = &PowerUp::none;
    radius = 1.0f;
    flight_ = &BallFlight::Of(GetScene());
    // Start, OnEnable and OnDisable use flight_ and this slot without a test, so they need Awake
    // to have run. SetStartAngle and InitRadius do test flight_.
    slot_ = flight_->Add(*this);
    if (symbol) symbol->refreshedByOwner = true;
}

void Ball::Start() { flight_->SetStarted(slot_); }
void Ball::OnEnable() { flight_->SetLive(slot_, true); }
void Ball::OnDisable() { flight_->SetLive(slot_, false); }

void Ball::OnDestroy() {
    flight_->Remove(slot_);
    // Cleared so that a later change of angle or radius cannot write to a slot this ball has given
    // back.
    flight_ = nullptr;
}

void Ball::SetAtAngle(float angle, float distance) { SetStartAngle(angle, distance); }

void Ball::SetStartAngle(float angle, float distance) {
    GameObject& o = Object();
    // Placed on the y axis first and then turned about the centre, so the distance holds at every
    // angle.
    o.SetPosition({0, distance, 0});
    o.RotateAround({0, 0, 0}, angle);
    // The body stays upright; only the trail lies along the flight line.
    o.SetLocalRotation(0);
    if (trailRenderer) trailRenderer->Object().SetLocalRotation(angle);
    // A unit vector towards the centre: from (0, 5, 0) it is (0, -1, 0).
    dir = (Vec3{} - o.Position()).Normalized();
    if (flight_) flight_->SetDirection(slot_, dir);
}

void Ball::SetColorType(ColorType type) {
    CType = type;
    const Color c = LevelColorOrGrey(type);
    SetColor(c);
    if (symbol) symbol->Show(type, c);
}

void Ball::SetColor(Color c) {
    if (spr) spr->color = c;
    // The trail takes the hue but not the alpha of c, which is replaced by its own fixed one.
    if (trailRenderer) trailRenderer->color = c.WithAlpha(TRAIL_COLOR_TRANSPARENCY);
}

// Comes before SetRandomSize, which picks the size by whether there is a power-up. InitRadius also
// measures the sprite chosen here.
void Ball::SetPowerUp(const PowerUp* p) {
    // Null becomes the shared "none" object, so powerUp can be followed without a test and
    // compared by address.
    if (!p) p = &PowerUp::none;
    if (spr) spr->sprite = p->type == PowerUpType::HEALTH ? healthBall : normalBall;
    powerUp = p;
}

void Ball::SetSize(int size) {
    Size = size;
    // The square root makes the area, not the width, grow with the size: size 10 gives scaleOfTen,
    // size 40 twice that.
    const float s = scaleOfTen * std::sqrt(static_cast<float>(size) / 10.0f);
    Object().SetLocalScale({s, s, s});
    InitRadius();
}

void Ball::InitRadius() {
    // Half the sprite's width times the scale, so it must be worked out again after each change of
    // scale. Without a sprite it is 0.
    radius = (spr ? spr->BoundsExtents().x : 0.0f) * Object().LocalScale().x;
    if (flight_) flight_->SetRadius(slot_, radius);
}

void Ball::SetRandomSize() {
    GameManager& gm = *GameManager::gm;
    if (gm.level->goal == GoalType::FILL_HEALTH) {
        SetSize(BALL_SIZE_SMALL);
        return;
    }
    Random& random = GetScene().GetRandom();
    // Drawn from the scene's shared random source: one draw more or fewer here would shift what
    // every later draw from it gives.
    const float v = random.Value();
    int size = 0;
    if (powerUp == &PowerUp::none) {
        // With values spread evenly from 0 to 1, a plain ball is small in 60% of cases and medium
        // or large in 20% each. A ball with a power-up is never small.
        if (v > 0.4f) {
            size = BALL_SIZE_SMALL;
        } else {
            size = random.Value() > 0.5f ? BALL_SIZE_MEDIUM : BALL_SIZE_LARGE;
        }
    } else {
        size = v > 0.5f ? BALL_SIZE_MEDIUM : BALL_SIZE_LARGE;
    }
    SetSize(size);
}

void Ball::Land() {
    isFinalDestinationNotReached = false;
    flight_->Land(slot_);

    const Vec3 position = Object().Position();
    // dir points inwards, so with a radius of 0.5 the colour is read 1 unit nearer the centre than
    // the ball.
    const Vec3 probe = position + dir * radius * PROBE_RADII;
    const ColorType ct = Gyro::g->GetColorTypeAtPosition(probe);
    GameManager& gm = *GameManager::gm;
    if (ct == CType) {
        // The heal comes before the score, so a heal that fills the ring completes the level in AddScore.
        ActivateSuperpower();
        ShowScoreFadeOut();
        gm.AddScore(Size);
        AbsorbBall();
    } else {
        // The hit goes to the ring's colour at that spot, not to the ball's own.
        gm.TakeHit(ct, Size);
        DissolveBall();
    }
}

void Ball::ActivateSuperpower() {
    if (powerUp->type == PowerUpType::HEALTH) GameManager::gm->Heal(CType, Size);
}

void Ball::ShowScoreFadeOut() {
    GameObject& label = GetScene().Instantiate("BallScore", Object().Position() - dir * LABEL_BACK_OFFSET, 0);
    // Read before AddScore, so the label shows exactly the points AddScore adds.
    const int points = Size * GameManager::gm->scoreMultiplier;
    if (auto* fade = label.GetComponentInChildren<BallScoreFadeOut>()) fade->ShowScore(points, CType);
}

void Ball::AbsorbBall() {
    if (AudioController::ac) AudioController::ac->PlayAbsorbBall();
    // The ring is centred on the origin. For a ball 5.3 away with radius 0.5 and a ring of radius
    // 5, d is 0.3 + 0.1 = 0.4, so the body ends 4.9 from the centre, just inside the edge.
    const float d = Object().Position().Length() - Gyro::g->radius + ABSORB_SINK_SHARE * radius;
    const Vec3 offset = dir * d;
    if (trailRenderer) {
        GameObject& trail = trailRenderer->Object();
        // The trail jumps the whole way at once, while the body glides there as it shrinks.
        trail.SetPosition(trail.Position() + offset);
    }
    SequenceHandle seq = GetScene().Tweens().NewSequence(OwnerId());
    if (spr) {
        GameObject& body = spr->Object();
        seq.Append(ScaleTo(body, 0.0f, ABSORB_SHRINK_TIME));
        // Inserted at time 0 to run beside the shrinking; appended, it would start only after it.
        seq.Insert(0.0f, MoveTo(body, body.Position() + offset, ABSORB_SHRINK_TIME));
    } else {
        // Stands in for the missing body, so the later steps keep their times.
        seq.AppendInterval(ABSORB_SHRINK_TIME);
    }
    seq.AppendInterval(ABSORB_HOLD_TIME);
    if (trailRenderer) {
        seq.Append(FadeTo(*trailRenderer, 0.0f, ABSORB_TRAIL_FADE_TIME));
    } else {
        seq.AppendInterval(ABSORB_TRAIL_FADE_TIME);
    }
    seq.OnComplete([this] { DestroyBall(); });
}

void Ball::DissolveBall() {
    if (AudioController::ac) AudioController::ac->PlayHit();
    SequenceHandle seq = GetScene().Tweens().NewSequence(OwnerId());
    if (spr) {
        // The end scale is absolute, not a factor: a body at scale 0.5 grows to 2, four times its
        // size.
        seq.Insert(0.0f, ScaleTo(spr->Object(), DISSOLVE_SCALE, DISSOLVE_TIME));
        seq.Insert(0.0f, FadeTo(*spr, 0.0f, DISSOLVE_TIME));
    }
    if (trailRenderer) seq.Insert(0.0f, FadeTo(*trailRenderer, 0.0f, DISSOLVE_TRAIL_FADE_TIME));
    seq.OnComplete([this] { DestroyBall(); });
}

void Ball::DestroyBall() { GetScene().Destroy(Object()); }

}  // namespace cr
