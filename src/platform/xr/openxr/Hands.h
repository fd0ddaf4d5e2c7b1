/*
 * Declares how both hands are read and made to vibrate: `Control` numbers the actions, `_actions`
 * holds a handle for each number, and `_hands` keeps the path, spaces and joint tracker of each
 * side.
 */
#pragma once

#include "platform/xr/TrackingState.h"
#include "platform/xr/openxr/Runtime.h"

namespace atrium::xr::openxr {

/// The user's two hands: the actions of their controllers, and their joints where the runtime tracks those.
class Hands {
public:
    explicit Hands(const Runtime& runtime);

    void Read(XrTime time, TrackingState& state) const;
    void Vibrate(Side side, float amplitude, float seconds) const;

    // clang-format off
    enum Control {
        // The values index `_actions` and the table of names and types, so both orders have to
        // match, and `kControlCount` stays last.
        kGripPose, kAimPose, kHaptic, kTrigger, kGrip, kStick, kPrimary, kSecondary, kStickClick, kMenu,
        kPrimaryTouch, kSecondaryTouch, kStickTouch, kTriggerTouch, kThumbRest, kControlCount,
    };
    // clang-format on

private:
    struct Hand {
        XrPath path = XR_NULL_PATH;
        XrSpace grip = XR_NULL_HANDLE, aim = XR_NULL_HANDLE;
        // Null where joints are not tracked.
        XrHandTrackerEXT tracker = XR_NULL_HANDLE;
    };

    void _createActions();
    void _suggestBindings() const;
    XrSpace _createSpace(Control control, Side side) const;
    void _createTracker(Side side);
    template <class State>
    State _get(XrResult (*get)(XrSession, const XrActionStateGetInfo*, State*), XrStructureType type, Control control,
               Side side) const;
    ControllerState _readController(XrTime time, Side side) const;
    HandState _readJoints(XrTime time, Side side) const;

    // Kept by reference, so the runtime has to outlive this object.
    const Runtime& _runtime;
    XrActionSet _set = XR_NULL_HANDLE;
    std::array<XrAction, kControlCount> _actions{};
    PerSide<Hand> _hands;
};

}  // namespace atrium::xr::openxr
