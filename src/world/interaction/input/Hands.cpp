/*
 * Keeps the state of a tracked hand: whether it is there, where its wrist and grip are, and which
 * fingers pinch. A hand starts out waiting until a running headset reports hand tracking, and its
 * updates read joints and pinch strengths only after that. Pinches are stored as bits in a current
 * and a previous state, so a new pinch shows as a difference between the two.
 */
#include "world/interaction/input/Hands.h"

#include "platform/base/App.h"
#include "platform/xr/IHeadset.h"
#include "platform/xr/Tracking.h"

namespace atrium::interaction {

namespace {

constexpr float kPinchThreshold = 0.5f;

xr::InputActionMap& SpatialPointers() {
    struct Pointers {
        xr::InputActionMap map{"Hand input"};
        Pointers() {
            map.AddAction("Hand input primary pointer", "<VisionOSSpatialPointerDevice>/spatialPointer0");
            map.AddAction("Hand input primary pointer", "<VisionOSSpatialPointerDevice>/spatialPointer1");
        }
    };
    return Slot<Pointers>().map;
}

}  // namespace

XRInput::HandBase::HandBase(Hand hand) : handType(hand), initialized(TrackingRuns()) {}

bool XRInput::HandBase::TrackingRuns() {
    xr::IHeadset* headset = FindPort<xr::IHeadset>();
    return headset && headset->IsRunning() && headset->Facts().hasHandTracking;
}

// Goes one way only: once tracking has been seen, initialized stays true even if tracking stops
// later.
void XRInput::HandBase::UpdateState() {
    if (!initialized && TrackingRuns()) initialized = true;
}

void XRInput::HandMeta::UpdateState() {
    // The update that first sees tracking still stores empty states, so readings begin with the
    // next one.
    if (!initialized) {
        initialized = TrackingRuns();
        previousState = currentState = {};
        return;
    }
    // The three devices of a hand come with the hand tracking; once found they are kept, even while they are gone.
    bool isAdded = TrackingRuns();
    if (!_currentHandDevice) {
        if (!isAdded) return;
        _currentHandDevice.emplace();
        _metaAimHand = _handInteraction = true;
    }
    const xr::HandState& hand = xr::Tracking::Current().Hand(Side());
    bool tracked = true;
    if (isAdded) {
        tracked = hand.isTracked;
        const Pose& wrist = hand[xr::Joint::Wrist].pose;
        // The grip is not tracked by itself; it is worked out from the wrist with the side's fixed
        // offset and roll.
        Pose grip = GripOf(Side(), wrist);
        *_currentHandDevice = {wrist.position, grip.position, wrist.rotation, grip.rotation};
    }
    auto held = [](float value) { return value > kPinchThreshold; };
    bool aimHand = _metaAimHand && isAdded;
    bool indexPinch = aimHand && held(hand.Pinch(xr::Finger::Index));
    if (!indexPinch) indexPinch = _handInteraction && isAdded && held(hand.Pinch(xr::Finger::Index));
    // The index finger is bit 1 and the middle finger bit 2, so both pinching together give 3.
    uint32_t pinches = indexPinch ? 1 : 0;
    if (aimHand && held(hand.Pinch(xr::Finger::Middle))) pinches |= 2;
    previousState = std::exchange(currentState, {.IsConnected = true, .IsTracked = tracked, .Pinches = pinches});
}

XRInput::HandVisionOS::HandVisionOS(Hand hand) : HandBase(hand) {
    SpatialPointers().Enable();
}

const xr::InputActionMap& XRInput::HandVisionOS::PointerActions() {
    return SpatialPointers();
}

}  // namespace atrium::interaction
