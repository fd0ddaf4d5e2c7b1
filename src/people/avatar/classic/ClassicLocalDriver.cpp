/*
 * Samples the local user's head, hands and controllers and hands them to the older avatar as one
 * ClassicPose. Each update first settles whether the avatar is the user's own; CurrentPose then
 * takes the head and hands from the tracking state or from the rig's nodes, and the virtual
 * ControllerPose fills in each controller. The two drivers differ only in that last step: one
 * reads the app's input layer, the other the tracking layer beneath it.
 */
#include "people/avatar/classic/ClassicLocalDriver.h"

#include "platform/relay/View.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Tracking.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::avatar::classic {

using interaction::XRInput;

namespace {

// One shared bit is enough: a mask of several bits matches when at least one is set, and a zero
// mask gives false. The cast lets the same helper take both the Button and the Touch enumerations.
bool Has(uint32_t bits, auto mask) {
    return (bits & uint32_t(mask)) != 0;
}

}  // namespace

ClassicControllerPose ClassicLocalDriver::ControllerPose(xr::Side side) const {
    const XRInput::ControllerState& state = XRInput::ControllerOn(side).currentState;
    // A default pose has isActive false and every input at zero, so a controller that drops out
    // leaves no held button or trigger behind. It does not count as pointing either.
    if (!state.IsConnected || !state.IsTracked) return {};
    using Button = XRInput::Button;
    using Touch = XRInput::Touch;
    // Pointing is not a reading of its own: a finger lifted off the trigger's touch sensor counts
    // as pointing. For an active controller, touchIndex and pointing are therefore always
    // opposites.
    return {.isActive = true,
            .indexTrigger = state.IndexTrigger,
            .handTrigger = state.HandTrigger,
            .joystick = state.Thumbstick,
            .button1 = Has(state.Buttons, Button::One),
            .button2 = Has(state.Buttons, Button::Two),
            .button3 = Has(state.Buttons, Button::Start),
            .touch1 = Has(state.Touches, Touch::One),
            .touch2 = Has(state.Touches, Touch::Two),
            .touchJoystick = Has(state.Touches, Touch::Thumbstick),
            .touchThumbRest = Has(state.Touches, Touch::ThumbRest),
            .touchIndex = Has(state.Touches, Touch::IndexTrigger),
            .pointing = !Has(state.Touches, Touch::IndexTrigger)};
}

ClassicControllerPose ClassicLocalDriver3Dof::ControllerPose(xr::Side side) const {
    const xr::ControllerState& state = xr::Tracking::Current().Controller(side);
    if (!state.isConnected || !state.isTracked) return {};
    using xr::Button;
    return {.isActive = true,
            .indexTrigger = state.trigger,
            .handTrigger = state.grip,
            .joystick = state.stick,
            .button1 = state.pressed.Has(Button::Primary),
            .button2 = state.pressed.Has(Button::Secondary),
            .button3 = state.pressed.Has(Button::Menu),
            .touch1 = state.touched.Has(Button::Primary),
            .touch2 = state.touched.Has(Button::Secondary),
            .touchJoystick = state.touched.Has(Button::Stick),
            .touchThumbRest = state.touched.Has(Button::ThumbRest),
            .touchIndex = state.touched.Has(Button::Trigger),
            .pointing = !state.touched.Has(Button::Trigger)};
}

void ClassicLocalDriver::SetHeadTransform(Ref<scene::Node> head, Ref<scene::Node> playArea) {
    _headTransform = std::move(head);
    _playAreaTransform = std::move(playArea);
    // Both nodes must be given. With either one missing, CurrentPose goes back to the rig's own
    // head and play area.
    _hasHeadTransform = _headTransform && _playAreaTransform;
}

ClassicPose ClassicLocalDriver::CurrentPose() {
    const xr::TrackingState& tracking = xr::Tracking::Current().Now();
    // Where no headset tracks the head, the rig's nodes are all there is.
    const Ref<scene::Node> playArea = _hasHeadTransform ? _playAreaTransform : toolkit::Rig::PlayArea();
    const Ref<scene::Node> head = _hasHeadTransform ? _headTransform : toolkit::Rig::Head();
    // Nodes given through SetHeadTransform win even while a headset is tracked. The rig's nodes
    // serve only when the head is untracked, and if either node is missing, the tracking state is
    // used whatever its flag says.
    if ((_hasHeadTransform || !tracking.isHeadTracked) && head && playArea) {
        centerEyePosition = head->Position() - playArea->Position();
        centerEyeRotation = head->LocalRotation();
    } else {
        centerEyePosition = tracking.head.position;
        centerEyeRotation = tracking.head.rotation;
    }
    ClassicPose pose{.head = {centerEyePosition, centerEyeRotation}, .voiceAmplitude = voiceAmplitude};
    for (xr::Side side : xr::kSides) {
        const Ref<scene::Node> hand = toolkit::Rig::Hand(side);
        const bool isTracked = tracking.controllers[side].isTracked;
        // An untracked hand is taken from its rig node, and the inverse on the left turns its
        // world pose into a play area pose. With an unrotated play area at (2, 0, 0), a hand at
        // (2.5, 1, 0) becomes (0.5, 1, 0). Without a hand node or a play area, the grip pose is
        // passed on even though it is untracked.
        pose.hands[side] = isTracked || !hand || !playArea ? tracking.controllers[side].gripPose
                                                           : playArea->WorldPose().Inverted() * hand->WorldPose();
        pose.controllers[side] = ControllerPose(side);
    }
    return pose;
}

void ClassicLocalDriver::OnUpdate() {
    // The user's own avatar is the one in the play area, or one that this client owns in the room. Any other copy is
    // driven by its packets, or stands still.
    const Ref<relay::View> view = GetNode().GetInParents<relay::View>();
    const Ref<scene::Node> playArea = toolkit::Rig::PlayArea();
    // Worked out afresh on each update, so a change of owner starts or stops the driving without
    // any further call.
    const bool isOwn = (view && view->IsNetworked() && view->AmOwner()) || (playArea && GetNode().IsWithin(*playArea));
    if (!isOwn) return;
    if (const auto avatar = GetNode().GetInParents<ClassicAvatar>(scene::Search::All)) avatar->ApplyPose(CurrentPose());
}

}  // namespace atrium::avatar::classic
