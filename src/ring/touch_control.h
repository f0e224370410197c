#pragma once
// Turns its object (the ring's turning object) with one finger: a drag turns it as if the finger pulled
// the rim of a wheel; after the finger lifts it spins on with the last turn per frame and slows down.
// Nothing moves and no pointer event is seen while the game is not playing.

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

    void CalcTouchRotation();
    void CalcFreeRotation();
    float CalcRot() const;
    bool IsHSwipe(Vec3 swipe) const;
    float GetHRot(Vec3 swipe) const;
    float GetVRot(Vec3 swipe) const;
    float ClampRot(float rot) const;
};

}  // namespace cr
