#include "ring/touch_control.h"

#include <algorithm>
#include <cmath>

#include "game/game_data.h"
#include "game/game_manager.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace cr {

void TouchControl::Awake() { tc = this; }

void TouchControl::Start() {
    // A drag across the whole screen width is 500° before clamping, whatever the screen's resolution.
    factor = 500.0f / static_cast<float>(GetScene().ScreenWidth());
    if (const GameData* data = GameData::gd) SetSensitivity(data->dragSensitivity);
}

void TouchControl::OnDestroy() {
    if (tc == this) tc = nullptr;
}

void TouchControl::Update() {
    const GameManager* gm = GameManager::gm;
    if (!gm || !gm->isPlaying) {
        keyHeldFor = 0;  // a turn held through a pause eases in again
        return;
    }
    const Input& in = GetScene().GetInput();
    if (in.PointerDown()) {
        isTouching = true;
        keyHeldFor = 0;  // a key still held when the finger lifts eases in from the drag's spin
        const Vec2 p = in.PointerPosition();
        lastTouch = {p.x, p.y, 0};
    } else if (in.PointerUp()) {
        isTouching = false;
    } else if (isTouching) {
        CalcTouchRotation();
    } else if (const float turn = KeyTurn(); turn != 0) {
        CalcKeyRotation(turn);
    } else {
        keyHeldFor = 0;
        CalcFreeRotation();
    }
}

float TouchControl::KeyTurn() const {
    const Input& in = GetScene().GetInput();
    // Right turns the ring clockwise (negative angles), as the top of a wheel moves when pushed right.
    float turn = -in.Turn();
    if (in.KeyHeld(Key::Left)) turn += 1;
    if (in.KeyHeld(Key::Right)) turn -= 1;
    return std::clamp(turn, -1.0f, 1.0f);
}

// Held keys are the player's own hand, as a drag is: the game speed assist does not slow them (the
// seconds here are real ones), and when they are let go the free spin goes on as after a drag.
void TouchControl::CalcKeyRotation(float turn) {
    const Time& time = GetScene().GetTime();
    const float dt = time.deltaTime / time.timeScale;
    const float target = turn * keyTurnRate * keyTurnScale * dt;
    // A new press, or one the other way: the ease starts from the spin the ring has now.
    if (keyHeldFor == 0 || (turn > 0) != keyTurnsLeft_) {
        keyHeldFor = 0;
        keyStartSpeed = speed;
        keyTurnsLeft_ = turn > 0;
    }
    keyHeldFor += dt;
    const float eased = keyEaseTime > 0 ? std::min(1.0f, keyHeldFor / keyEaseTime) : 1.0f;
    const float rot = std::clamp(keyStartSpeed + (target - keyStartSpeed) * eased, -maxRotSpeed, maxRotSpeed);
    speed = rot;
    euler = {0, 0, rot};
    Object().Rotate(rot);
}

void TouchControl::InitialSpin() {
    Random& random = GetScene().GetRandom();
    // Two draws, in this order: the direction, then the magnitude.
    if (random.Value() > 0.5f)
        speed = random.Range(15.0f, 20.0f);
    else
        speed = random.Range(-20.0f, -15.0f);
}

void TouchControl::CalcTouchRotation() {
    const Vec2 p = GetScene().GetInput().PointerPosition();
    const float rot = CalcRot();
    speed = rot;
    euler = {0, 0, rot};
    Object().Rotate(rot);
    lastTouch = {p.x, p.y, 0};
}

// The free spin is a turn per frame; with the game speed assist it turns that share of it per frame (and
// decays by game time), so it covers the same angle over proportionally more frames. A drag is the
// finger's own movement and is never slowed.
void TouchControl::CalcFreeRotation() {
    const Time& time = GetScene().GetTime();
    const float dt = time.deltaTime;
    // Slow spins die off five times faster, so the ring settles instead of creeping.
    const float t = std::abs(speed) > 1 ? dt * speedDamping : dt * speedDamping * 5;
    speed += (0 - speed) * std::clamp(t, 0.0f, 1.0f);
    if (std::abs(speed) < 0.3f) speed = 0;
    const float turn = speed * time.timeScale;
    euler = {0, 0, turn};
    Object().Rotate(turn);
}

float TouchControl::CalcRot() const {
    const Vec2 p = GetScene().GetInput().PointerPosition();
    const Vec3 swipe = Vec3{p.x, p.y, 0} - lastTouch;
    return IsHSwipe(swipe) ? GetHRot(swipe) : GetVRot(swipe);
}

bool TouchControl::IsHSwipe(Vec3 swipe) const { return std::abs(swipe.x) > std::abs(swipe.y); }

// The finger drags the rim: moving right turns the ring one way below its centre and the other way
// above it; moving up, one way right of the centre and the other way left of it.
float TouchControl::GetHRot(Vec3 swipe) const {
    const Scene& scene = GetScene();
    const float y = scene.GetInput().PointerPosition().y;
    return y > static_cast<float>(scene.ScreenHeight() / 2) ? ClampRot(-swipe.x) : ClampRot(swipe.x);
}

float TouchControl::GetVRot(Vec3 swipe) const {
    const Scene& scene = GetScene();
    const float x = scene.GetInput().PointerPosition().x;
    return x > static_cast<float>(scene.ScreenWidth() / 2) ? ClampRot(swipe.y) : ClampRot(-swipe.y);
}

float TouchControl::ClampRot(float rot) const {
    return std::max(-maxRotSpeed, std::min(maxRotSpeed, rotSpeed * rot * factor));
}

}  // namespace cr
