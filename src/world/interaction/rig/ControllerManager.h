#pragma once

#include <memory>

#include "platform/toolkit/rig/Controller.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::interaction {

class IControllerDataProvider;

/// Where the app asks about the user's hands: what they touch and hold, their haptics, and callbacks on their buttons.
/// What the hands touch and hold is kept for the class, so that readers need no manager.
class ControllerManager : public scene::Component {
public:
    enum class HandEnum { None, Left, Right };
    struct ObjectInteractEventArgs {
        HandEnum hand = HandEnum::None;
        /// Empty at an untouch or an ungrab.
        Ref<scene::Node> target;
    };
    using Callback = Event<const ObjectInteractEventArgs&>;

    ControllerManager();
    ~ControllerManager() override;

    static Ref<ControllerManager>& Instance() { return Slot<Ref<ControllerManager>>(); }

    /// Touches and grabs are recorded from 2 s after the manager's start.
    Callback onTouchCallback, onUntouchCallback, onGrabCallback, onUngrabCallback;

    static bool IsGrabbing(xr::Side side);
    static bool IsTouching(xr::Side side);
    static Ref<scene::Node> GrabbedObject(xr::Side side);
    static Ref<scene::Node> TouchedObject(xr::Side side);
    static bool IsGrabbingLeft() { return IsGrabbing(xr::Side::Left); }
    static bool IsGrabbingRight() { return IsGrabbing(xr::Side::Right); }
    static bool IsTouchingLeft() { return IsTouching(xr::Side::Left); }
    static bool IsTouchingRight() { return IsTouching(xr::Side::Right); }
    static Ref<scene::Node> GrabbedObjectLeft() { return GrabbedObject(xr::Side::Left); }
    static Ref<scene::Node> GrabbedObjectRight() { return GrabbedObject(xr::Side::Right); }
    static Ref<scene::Node> TouchedObjectLeft() { return TouchedObject(xr::Side::Left); }
    static Ref<scene::Node> TouchedObjectRight() { return TouchedObject(xr::Side::Right); }

    /// The hand that a node is part of, in the rig or in the user's avatar.
    static HandEnum GetHand(Ref<scene::Node> node);
    static bool IsLeftHand(Ref<scene::Node> hand) { return GetHand(hand) == HandEnum::Left; }

    /// `onPressed` runs once for each press, for as long as its owner lives; twice when it is registered twice. Only
    /// `LController` and `RController` take callbacks.
    static void RegisterButton(XRInput::Controller hand, XRInput::Button button, Action<> onPressed);
    static void UnregisterButton(XRInput::Controller hand, XRInput::Button button, const Action<>& onPressed);
    /// From every button of both hands.
    static void UnregisterButton(const Action<>& onPressed);

    /// A short click, unless `hand` is the hand to skip, which is kept for the next click.
    void Vibrate(XRInput::Controller hand, XRInput::Controller ignoreHand = XRInput::Controller::None);
    /// Any hand but `LController` is the right one; `frequency` is not used.
    void SendHaptics(XRInput::Controller hand, float amplitude, float duration, float frequency = 0);
    /// Of both controllers, whichever is named.
    void CancelHaptics(XRInput::Controller hand = XRInput::Controller::None);
    /// Forgets what the hands touch and hold, and the provider.
    void Dispose();

    const IControllerDataProvider* ControllerDataProvider() const { return _controllerDataProvider.get(); }

private:
    void OnCreate() override { Instance() = this; }
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void _startUp();
    void _touched(HandEnum hand, Ref<scene::Node> target);
    void _untouched(HandEnum hand, Ref<scene::Node> target);
    void _grabbed(HandEnum hand, Ref<scene::Node> target);
    void _ungrabbed(HandEnum hand, Ref<scene::Node> target);

    std::unique_ptr<IControllerDataProvider> _controllerDataProvider;
    XRInput::Controller _ignoreHand = XRInput::Controller::None;
};

}  // namespace atrium::interaction
