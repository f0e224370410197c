#include "balls/ball.h"

#include <algorithm>
#include <cmath>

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

// A ball touches once it overlaps the ring's rim by a fifth of its radius, so it visibly meets it.
constexpr float CONTACT_RADIUS_SHARE = 0.8f;
// The colour is read this many radii ahead, inside the ring's band rather than at its edge.
constexpr float PROBE_RADII = 2.0f;
// The longest step a ball flies before it tests for contact: one frame at 60 frames a second, the
// rate the ring's band and the contact distance are made for. A longer frame (a stutter; the scene
// caps it at 1/3 s) is flown in equal steps no longer than this, so the ball meets the ring where it
// would at 60: tested once at the end of the frame, it would be deep in the band or in the ring's
// hole by then, where its probe finds no colour.
constexpr float MAX_STEP_TIME = 1.0f / 60.0f;
// The score label appears this far back along the flight line, clear of the ring.
constexpr float LABEL_BACK_OFFSET = 0.2f;
// The absorbed body sinks this share of a radius past the ring's edge.
constexpr float ABSORB_SINK_SHARE = 0.2f;

constexpr float ABSORB_SHRINK_TIME = 0.3f;
constexpr float ABSORB_HOLD_TIME = 0.3f;
constexpr float ABSORB_TRAIL_FADE_TIME = 0.4f;
constexpr float DISSOLVE_TIME = 0.3f;
constexpr float DISSOLVE_SCALE = 2.0f;
constexpr float DISSOLVE_TRAIL_FADE_TIME = 0.2f;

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
}

void Ball::SetAtAngle(float angle, float distance) { SetStartAngle(angle, distance); }

void Ball::SetStartAngle(float angle, float distance) {
    GameObject& o = Object();
    o.SetPosition({0, distance, 0});
    o.RotateAround({0, 0, 0}, angle);
    // The body stays upright; only the trail lies along the flight line.
    o.SetLocalRotation(0);
    if (trailRenderer) trailRenderer->Object().SetLocalRotation(angle);
    dir = (Vec3{} - o.Position()).Normalized();
}

void Ball::SetColorType(ColorType type) {
    CType = type;
    const Color c = LevelColorOrGrey(type);
    SetColor(c);
    if (symbol) symbol->Show(type, c);
}

void Ball::SetColor(Color c) {
    if (spr) spr->color = c;
    if (trailRenderer) trailRenderer->color = c.WithAlpha(TRAIL_COLOR_TRANSPARENCY);
}

void Ball::SetPowerUp(const PowerUp* p) {
    if (!p) p = &PowerUp::none;
    if (spr) spr->sprite = p->type == PowerUpType::HEALTH ? healthBall : normalBall;
    powerUp = p;
}

void Ball::SetSize(int size) {
    Size = size;
    const float s = scaleOfTen * std::sqrt(static_cast<float>(size) / 10.0f);
    Object().SetLocalScale({s, s, s});
    InitRadius();
}

void Ball::InitRadius() { radius = (spr ? spr->BoundsExtents().x : 0.0f) * Object().LocalScale().x; }

void Ball::SetRandomSize() {
    GameManager& gm = *GameManager::gm;
    if (gm.level->goal == GoalType::FILL_HEALTH) {
        SetSize(BALL_SIZE_SMALL);
        return;
    }
    Random& random = GetScene().GetRandom();
    const float v = random.Value();
    int size = 0;
    if (powerUp == &PowerUp::none) {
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

void Ball::Update() {
    if (!GameManager::gm) return;  // no game to fly in (a template shown on its own)
    UpdateIfPlaying();
    // Also ends an absorb or dissolve animation, and takes the ball whose own contact just ended the game.
    if (GameManager::gm->isGameOver) DestroyBall();
}

void Ball::UpdateIfPlaying() {
    GameManager& gm = *GameManager::gm;
    const float dt = GetScene().GetTime().deltaTime;
    // One step at 60 frames a second and faster, so those frames fly exactly as they always have.
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / MAX_STEP_TIME)));
    const float step = dt / static_cast<float>(steps);
    GameObject& o = Object();
    for (int i = 0; i < steps && gm.isPlaying && isFinalDestinationNotReached; ++i) {
        o.SetPosition(o.Position() + dir * step * gm.BallSpeed);
        CheckCollision();
    }
}

void Ball::CheckCollision() {
    if (!Gyro::g) return;  // no ring to touch
    const Vec3 position = Object().Position();
    if (!(position.Length() < CONTACT_RADIUS_SHARE * radius + Gyro::g->radius)) return;
    isFinalDestinationNotReached = false;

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
    const float d = Object().Position().Length() - Gyro::g->radius + ABSORB_SINK_SHARE * radius;
    const Vec3 offset = dir * d;
    if (trailRenderer) {
        GameObject& trail = trailRenderer->Object();
        trail.SetPosition(trail.Position() + offset);
    }
    SequenceHandle seq = GetScene().Tweens().NewSequence(OwnerId());
    if (spr) {
        GameObject& body = spr->Object();
        seq.Append(ScaleTo(body, 0.0f, ABSORB_SHRINK_TIME));
        seq.Insert(0.0f, MoveTo(body, body.Position() + offset, ABSORB_SHRINK_TIME));
    } else {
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
        seq.Insert(0.0f, ScaleTo(spr->Object(), DISSOLVE_SCALE, DISSOLVE_TIME));
        seq.Insert(0.0f, FadeTo(*spr, 0.0f, DISSOLVE_TIME));
    }
    if (trailRenderer) seq.Insert(0.0f, FadeTo(*trailRenderer, 0.0f, DISSOLVE_TRAIL_FADE_TIME));
    seq.OnComplete([this] { DestroyBall(); });
}

void Ball::DestroyBall() { GetScene().Destroy(Object()); }

}  // namespace cr
