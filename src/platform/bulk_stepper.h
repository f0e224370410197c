#pragma once
// A system that updates many components of one class in one loop over its own flat array, in place of
// a virtual call (and, with thousands of them, a cache miss or several) per component: the balls in
// flight. Its components leave the scene's Update list; the scene calls the stepper between the
// list's components by creation serial, so every Update of the frame still runs in creation order.

#include <cstdint>

namespace cr {

class BulkStepper {
public:
    static constexpr std::uint64_t NONE = UINT64_MAX;
    virtual ~BulkStepper() = default;

    // The serial of the next component this pass would step, NONE when no more: the scene calls
    // UpdateBefore only when a list component comes after it, so a frame with a few list components
    // between the balls costs a few calls, not one per list component. Kept by the stepper.
    std::uint64_t nextSerial = NONE;

    // A frame's Update pass begins; nothing has been stepped in it yet.
    virtual void BeginUpdates() = 0;
    // Updates, in creation order, each of its components with a serial below `serial` that this pass
    // has not reached yet. Called with rising serials, last with NONE.
    virtual void UpdateBefore(std::uint64_t serial) = 0;
    // After every LateUpdate of the frame. What it changes must be nothing another LateUpdate reads.
    virtual void LateUpdate() = 0;
};

}  // namespace cr
