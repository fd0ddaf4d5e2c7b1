#pragma once

#include "platform/toolkit/rig/Controller.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::interaction {

/// Where the app asks about the user's hands: what they touch and hold, their haptics, and callbacks on their buttons.
class ControllerManager : public scene::Component {
public:
    enum class HandEnum { None, Left, Right };
    struct ObjectInteractEventArgs {
        HandEnum hand = HandEnum::None;
        /// Empty at an untouch or an ungrab.
        Ref<scene::Node> target;
    };
    using Callback = Event<const ObjectInteractEventArgs&>;

    static Ref<ControllerManager>& Instance() { return Slot<Ref<ControllerManager>>(); }

    /// Touches and grabs are recorded from 2 s after the manager's start.
    Callback onTouchCallback, onUntouchCallback, onGrabCallback, onUngrabCallback;

    static Ref<scene::Node> GrabbedObject(xr::Side side);
    static Ref<scene::Node> TouchedObject(xr::Side side);
    static bool IsGrabbing(xr::Side side) { return bool(GrabbedObject(side)); }
    static bool IsTouching(xr::Side side) { return bool(TouchedObject(side)); }

    /// The hand that a node is part of, in the rig or in the user's avatar.
    static HandEnum GetHand(Ref<scene::Node> node);
    static bool IsLeftHand(Ref<scene::Node> hand) { return GetHand(hand) == HandEnum::Left; }

    /// `onPressed` runs once for each press, for as long as its owner lives. Only a method can be unregistered.
    static void RegisterButton(XRInput::Controller hand, XRInput::Button button, Action<> onPressed);
    static void UnregisterButton(XRInput::Controller hand, XRInput::Button button, const Action<>& onPressed);
    static void UnregisterButton(const Action<>& onPressed);

    /// A short click.
    void Vibrate(XRInput::Controller hand, XRInput::Controller ignoreHand = XRInput::Controller::None);
    void SendHaptics(XRInput::Controller hand, float amplitude, float duration);
    /// Of both controllers.
    void CancelHaptics() { XRInput::CancelHapticsPulse(XRInput::Controller::BothControllers); }

private:
    using Nodes = xr::PerSide<Ref<scene::Node>>;

    void OnCreate() override { Instance() = this; }
    void OnStart() override;
    void OnUpdate() override;
    void _listen();
    void _record(toolkit::InteractionEvent& source, Nodes& nodes, Callback& callback, bool begins);

    Nodes _touched, _grabbed;
};

}  // namespace atrium::interaction
