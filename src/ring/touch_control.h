#pragma once
// Turns its object (the ring's turning object) with one finger: a drag turns it as if the finger pulled
// the rim of a wheel; after the finger lifts it spins on with the last turn per frame and slows down.
// Nothing moves and no pointer event is seen while the game is not playing.
//
// Keys and the pad turn it too: while Left or Right is held (or the pad's stick or a shoulder is), the
// ring eases within keyEaseTime into a steady keyTurnRate, and when they are let go it spins on freely
// exactly as after a drag. A finger down on the screen takes precedence.

#include "platform/component.h"
#include "platform/math.h"

namespace cr {

class TouchControl : public Component {
public:
    static inline TouchControl* tc = nullptr;

    // State carries over between games: isTouching changes only on down/up edges seen during play (and
    // LetGo), and speed is replaced by InitialSpin at every start of play.
    bool isTouching = false;
    float rotSpeed = 1;       // gain applied to a drag before clamping: the drag sensitivity
    Vec3 euler;               // this frame's turn; only z is ever set
    float factor = 1;         // drag pixels -> degrees; 500 / screen width from the first frame
    float speedDamping = 2;   // per second
    float maxRotSpeed = 30;   // degrees per frame
    Vec3 lastTouch;           // pointer at the previous step, screen pixels
    float speed = 0;          // degrees per frame (not per second): the free spin keeps turning by it

    // Keys and pad. The rate is per second, so a held key turns the ring as fast at any frame rate.
    float keyTurnRate = 240;  // degrees per second at full turn
    float keyEaseTime = 0.15f;  // seconds from the press to the full rate
    // A player's gain on the keys' rate (1: as above); a sensitivity setting may scale it.
    float keyTurnScale = 1;
    // Per press of a turn (reset when the turn is let go or changes direction): seconds held, and the
    // spin the ring had when it began, which the ease starts from.
    float keyHeldFor = 0;
    float keyStartSpeed = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The drag sensitivity, percent of the designed turn (100: rotSpeed 1).
    void SetSensitivity(int percent) { rotSpeed = static_cast<float>(percent) / 100.0f; }
    // A random spin of 15..20 degrees per frame, either way.
    void InitialSpin();
    // Forgets a drag in progress, whose release play did not see (a pause came between): the ring spins
    // on freely until the next press.
    void LetGo() { isTouching = false; }

    // The turn the keys and pad ask for this frame: -1 (clockwise, full) .. +1 (counter-clockwise).
    float KeyTurn() const;
    void CalcKeyRotation(float turn);
    void CalcTouchRotation();
    void CalcFreeRotation();
    float CalcRot() const;
    bool IsHSwipe(Vec3 swipe) const;
    float GetHRot(Vec3 swipe) const;
    float GetVRot(Vec3 swipe) const;
    float ClampRot(float rot) const;

private:
    bool keyTurnsLeft_ = false;  // the direction of the turn being held
};

}  // namespace cr
