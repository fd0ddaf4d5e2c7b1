/*
 * Turns OpenXR actions and hand joints into the controller and hand states of a `TrackingState`,
 * and sends vibrations the other way. Construction runs in a fixed order: the paths of the hands,
 * the actions, the suggested bindings, the attachment to the session, then the spaces and the
 * trackers. After that, `Read` syncs the action set once and fills both sides from that snapshot,
 * with poses located for the given time. `kActions`, `Binding` and `_actions` are keyed by
 * `Hands::Control`, so a new control goes into the enum and the table together.
 */
#include "platform/xr/openxr/Hands.h"

#include <fmt/core.h>

#include "platform/xr/Gesture.h"

namespace atrium::xr::openxr {
namespace {

using enum Hands::Control;

// These are the VALID bits, not the TRACKED ones, so a pose that the runtime merely estimates
// still counts. Both are asked for, because each half of a pose is undefined without its own bit.
constexpr XrSpaceLocationFlags kValidPose =
    XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT;
// A pull has to exceed this to count as a touch: 0.04 leaves the grip untouched, 0.06 touches it.
// The trigger can also be touched through its own sensor, with no pull.
constexpr float kTouchPull = 0.05f;
/// How bent a finger is that only rests on the trigger.
constexpr float kRestingCurl = 0.5f;

// An entry with just a name is a button or a touch sensor. The name becomes both the identifier
// and the localized name of the action, so it has to be unique in the set and keep to the
// characters that OpenXR allows in an identifier.
struct ActionKind {
    const char* name;
    XrActionType type = XR_ACTION_TYPE_BOOLEAN_INPUT;
};
/// In the order of `Hands::Control`.
constexpr ActionKind kActions[kControlCount] = {
    {"grip_pose", XR_ACTION_TYPE_POSE_INPUT},
    {"aim_pose", XR_ACTION_TYPE_POSE_INPUT},
    {"haptic", XR_ACTION_TYPE_VIBRATION_OUTPUT},
    {"trigger", XR_ACTION_TYPE_FLOAT_INPUT},
    {"grip", XR_ACTION_TYPE_FLOAT_INPUT},
    {"stick", XR_ACTION_TYPE_VECTOR2F_INPUT},
    {"primary"},
    {"secondary"},
    {"stick_click"},
    {"menu"},
    {"primary_touch"},
    {"secondary_touch"},
    {"stick_touch"},
    {"trigger_touch"},
    {"thumb_rest"},
};

/// Paths below a hand; an empty one binds nothing on that side.
struct Binding {
    Hands::Control control;
    std::string_view left;
    // Falls back to `left` when omitted, so `kGrip` with one path binds both hands, while the
    // explicit empty string of `kMenu` leaves the right hand without a menu button.
    std::string_view right = left;
};

// Takes the list by value, so `common` can be extended twice and `full` can still be used as it is
// after being extended.
std::vector<Binding> With(std::vector<Binding> bindings, std::initializer_list<Binding> more) {
    bindings.insert(bindings.end(), more);
    return bindings;
}

// A control that a profile leaves out stays unbound under it, and `_get` then gives zero or false,
// so the lists need no placeholders.
std::vector<std::pair<std::string, std::vector<Binding>>> Profiles(const Runtime& runtime) {
    std::vector<Binding> common{
        {kGripPose, "input/grip/pose"}, {kAimPose, "input/aim/pose"}, {kHaptic, "output/haptic"}};
    auto full = With(common, {{kTrigger, "input/trigger/value"},
                              {kTriggerTouch, "input/trigger/touch"},
                              {kGrip, "input/squeeze/value"},
                              {kStick, "input/thumbstick"},
                              {kStickClick, "input/thumbstick/click"},
                              {kStickTouch, "input/thumbstick/touch"},
                              {kPrimary, "input/x/click", "input/a/click"},
                              {kPrimaryTouch, "input/x/touch", "input/a/touch"},
                              {kSecondary, "input/y/click", "input/b/click"},
                              {kSecondaryTouch, "input/y/touch", "input/b/touch"},
                              {kMenu, "input/menu/click", ""}});
    // The simple controller has two buttons: one grabs and uses, the other teleports.
    auto simple =
        With(common, {{kTrigger, "input/select/click"}, {kGrip, "input/select/click"}, {kPrimary, "input/menu/click"}});

    // `kThumbRest` is added for the touch controller alone. One path that a runtime does not
    // accept for a profile makes it refuse the whole suggestion, not just that binding.
    std::vector<std::pair<std::string, std::vector<Binding>>> profiles{
        {"khr/simple_controller", simple},
        {"oculus/touch_controller", With(full, {{kThumbRest, "input/thumbrest/touch"}})}};
    // A runtime knows these two profiles only once their extension is enabled.
    if (runtime.Has(kPicoControllersExtension)) {
        profiles.emplace_back("bytedance/pico4_controller", full);
        profiles.emplace_back("bytedance/pico_neo3_controller", full);
    }
    return profiles;
}

const char* UserPath(Side side) {
    return side == Side::Left ? "/user/hand/left" : "/user/hand/right";
}

template <size_t Size>
void Copy(std::string_view text, char (&field)[Size]) {
    // `copy` returns the number of characters written, at most `Size - 1`, so the terminator lands
    // right behind them and within the field. With a field of 4, "grip" becomes "gri".
    field[text.copy(field, Size - 1)] = 0;
}

}  // namespace

Hands::Hands(const Runtime& runtime) : _runtime(runtime) {
    // The paths come first: `_createActions` lists them as subaction paths, and `_createSpace`
    // picks a hand by them.
    for (Side side : kSides) _hands[side].path = runtime.Path(UserPath(side));
    _createActions();
    _suggestBindings();
    // Attaching freezes the set: OpenXR then takes no more actions or suggested bindings for it.
    // An unattached set cannot be synced, so this stands after the two calls above and before the
    // first `Read`.
    XrSessionActionSetsAttachInfo attach{XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO, nullptr, 1, &_set};
    Check(xrAttachSessionActionSets(runtime.session, &attach), "attach the actions");

    for (Side side : kSides) {
        _hands[side].grip = _createSpace(kGripPose, side);
        _hands[side].aim = _createSpace(kAimPose, side);
        if (runtime.tracksHands) _createTracker(side);
    }
}

void Hands::Read(XrTime time, TrackingState& state) const {
    XrActiveActionSet active{_set, XR_NULL_PATH};
    XrActionsSyncInfo sync{XR_TYPE_ACTIONS_SYNC_INFO, nullptr, 1, &active};
    // Has to precede the loop, as `_get` reads the snapshot that this leaves. A session without
    // focus gives a success code here, so nothing is thrown; its actions are inactive and the
    // controllers read as disconnected.
    Check(xrSyncActions(_runtime.session, &sync), "read the controllers");
    for (Side side : kSides) {
        state.controllers[side] = _readController(time, side);
        state.hands[side] = _readJoints(time, side);
    }
}

void Hands::Vibrate(Side side, float amplitude, float seconds) const {
    // A vibration that the runtime refuses is not worth a word.
    XrHapticActionInfo info{XR_TYPE_HAPTIC_ACTION_INFO, nullptr, _actions[kHaptic], _hands[side].path};
    if (amplitude <= 0) return void(xrStopHapticFeedback(_runtime.session, &info));
    // The length is converted to nanoseconds: 0.25 becomes 250,000,000, and 90 is cut to 60
    // seconds first. Without that cap, a huge or infinite value would not fit the integer
    // `XrDuration`. Zero or less asks for the shortest pulse the runtime can give.
    XrHapticVibration vibration{
        .type = XR_TYPE_HAPTIC_VIBRATION,
        .duration = seconds > 0 ? XrDuration(std::min(seconds, 60.f) * 1e9) : XR_MIN_HAPTIC_DURATION,
        .frequency = XR_FREQUENCY_UNSPECIFIED,
        .amplitude = amplitude};
    xrApplyHapticFeedback(_runtime.session, &info, reinterpret_cast<XrHapticBaseHeader*>(&vibration));
}

void Hands::_createActions() {
    XrActionSetCreateInfo set{XR_TYPE_ACTION_SET_CREATE_INFO, nullptr, "hands", "Hands"};
    Check(xrCreateActionSet(_runtime.instance, &set, &_set), "make the action set");

    // Both hands are declared for each action, so a single action serves left and right. Without
    // this, `_get` and `_createSpace` could not ask for one side.
    std::array paths{_hands.left.path, _hands.right.path};
    for (int control = 0; control < kControlCount; ++control) {
        XrActionCreateInfo info{.type = XR_TYPE_ACTION_CREATE_INFO,
                                .actionType = kActions[control].type,
                                .countSubactionPaths = paths.size(),
                                .subactionPaths = paths.data()};
        Copy(kActions[control].name, info.actionName);
        Copy(kActions[control].name, info.localizedActionName);
        Check(xrCreateAction(_set, &info, &_actions[control]), "make an action");
    }
}

void Hands::_suggestBindings() const {
    for (const auto& [profile, bindings] : Profiles(_runtime)) {
        std::vector<XrActionSuggestedBinding> suggested;
        for (const Binding& binding : bindings) {
            for (Side side : kSides) {
                std::string_view path = side == Side::Left ? binding.left : binding.right;
                if (path.empty()) continue;
                suggested.push_back(
                    {_actions[binding.control], _runtime.Path(fmt::format("{}/{}", UserPath(side), path))});
            }
        }
        XrInteractionProfileSuggestedBinding info{XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING, nullptr,
                                                  _runtime.Path("/interaction_profiles/" + profile),
                                                  uint32_t(suggested.size()), suggested.data()};
        XrResult result = xrSuggestInteractionProfileBindings(_runtime.instance, &info);
        // A runtime that does not know a profile, or one of its paths, answers with this code.
        // That profile is passed over and the next one is tried; other failures still throw.
        if (result != XR_ERROR_PATH_UNSUPPORTED) Check(result, "bind " + profile);
    }
}

// The space follows the pose action, so it is made once and located anew at each read. `kIdentity`
// adds no offset to the pose that the runtime gives.
XrSpace Hands::_createSpace(Control control, Side side) const {
    XrActionSpaceCreateInfo info{XR_TYPE_ACTION_SPACE_CREATE_INFO, nullptr, _actions[control], _hands[side].path,
                                 kIdentity};
    XrSpace space = XR_NULL_HANDLE;
    Check(xrCreateActionSpace(_runtime.session, &info, &space), "make a controller's space");
    return space;
}

void Hands::_createTracker(Side side) {
    XrHandTrackerCreateInfoEXT info{XR_TYPE_HAND_TRACKER_CREATE_INFO_EXT, nullptr,
                                    side == Side::Left ? XR_HAND_LEFT_EXT : XR_HAND_RIGHT_EXT,
                                    XR_HAND_JOINT_SET_DEFAULT_EXT};
    XrHandTrackerEXT& tracker = _hands[side].tracker;
    // Unlike other failures during construction, this one does not throw. The handle goes back to
    // null, and `_readJoints` reports that hand as untracked.
    if (XR_FAILED(ATRIUM_XR_CALL(_runtime, xrCreateHandTrackerEXT)(_runtime.session, &info, &tracker))) tracker = {};
}

// `type` has to be the structure type of `State`; the compiler matches `get` with `State`, but not
// this tag. An inactive action gives a blank state, so callers may use `currentState` without
// looking at `isActive`.
template <class State>
State Hands::_get(XrResult (*get)(XrSession, const XrActionStateGetInfo*, State*), XrStructureType type,
                  Control control, Side side) const {
    XrActionStateGetInfo info{XR_TYPE_ACTION_STATE_GET_INFO, nullptr, _actions[control], _hands[side].path};
    State state{type};
    Check(get(_runtime.session, &info, &state), "read an action");
    return state.isActive ? state : State{type};
}

ControllerState Hands::_readController(XrTime time, Side side) const {
    auto isOn = [&](Control control) -> bool {
        return _get(xrGetActionStateBoolean, XR_TYPE_ACTION_STATE_BOOLEAN, control, side).currentState;
    };
    auto pull = [&](Control control) {
        return _get(xrGetActionStateFloat, XR_TYPE_ACTION_STATE_FLOAT, control, side).currentState;
    };
    auto locate = [&](XrSpace space, Pose& pose) {
        XrSpaceLocation location{XR_TYPE_SPACE_LOCATION};
        Check(xrLocateSpace(space, _runtime.playArea, time, &location), "locate a controller");
        bool isValid = (location.locationFlags & kValidPose) == kValidPose;
        // `pose` is left as it was when the location is not valid.
        if (isValid) pose = FromXr(location.pose);
        return isValid;
    };

    ControllerState state;
    // The grip pose is active while a controller is bound to this hand, so it stands for the
    // connection. Without one, the rest of the state keeps its defaults.
    state.isConnected = _get(xrGetActionStatePose, XR_TYPE_ACTION_STATE_POSE, kGripPose, side).isActive;
    if (!state.isConnected) return state;
    // True only if both poses are valid. When the grip fails, the aim is not located at all and
    // keeps its default.
    state.isTracked = locate(_hands[side].grip, state.gripPose) && locate(_hands[side].aim, state.aimPose);
    state.trigger = pull(kTrigger);
    state.grip = pull(kGrip);
    XrVector2f stick = _get(xrGetActionStateVector2f, XR_TYPE_ACTION_STATE_VECTOR2F, kStick, side).currentState;
    state.stick = {stick.x, stick.y};

    // A press implies a touch, so a controller without touch sensors, such as the simple one,
    // still reports a touch while its button is down.
    auto set = [&](Button button, bool pressed, bool touched) {
        state.pressed.Set(button, pressed);
        state.touched.Set(button, pressed || touched);
    };
    set(Button::Primary, isOn(kPrimary), isOn(kPrimaryTouch));
    set(Button::Secondary, isOn(kSecondary), isOn(kSecondaryTouch));
    set(Button::Stick, isOn(kStickClick), isOn(kStickTouch));
    set(Button::Menu, isOn(kMenu), false);
    set(Button::Trigger, state.trigger >= kPressThreshold, state.trigger > kTouchPull || isOn(kTriggerTouch));
    set(Button::Grip, state.grip >= kPressThreshold, state.grip > kTouchPull);
    set(Button::ThumbRest, false, isOn(kThumbRest));
    // Runs from a resting finger to a full pull: a trigger at 0.2 gives 0.5 + 0.5 * 0.2 = 0.6. An
    // untouched trigger leaves the default curl.
    if (state.touched.Has(Button::Trigger)) state.triggerCurl = Lerp(kRestingCurl, 1, state.trigger);
    return state;
}

HandState Hands::_readJoints(XrTime time, Side side) const {
    if (!_hands[side].tracker) return {};
    std::array<XrHandJointLocationEXT, kJointCount> joints{};
    // Its status stays zero when the extension is not enabled and the struct is not chained below,
    // which leads to `MeasurePinches`.
    XrHandTrackingAimStateFB aim{XR_TYPE_HAND_TRACKING_AIM_STATE_FB};
    XrHandJointLocationsEXT locations{.type = XR_TYPE_HAND_JOINT_LOCATIONS_EXT,
                                      .next = _runtime.Has(XR_FB_HAND_TRACKING_AIM_EXTENSION_NAME) ? &aim : nullptr,
                                      .jointCount = kJointCount,
                                      .jointLocations = joints.data()};
    XrHandJointsLocateInfoEXT info{XR_TYPE_HAND_JOINTS_LOCATE_INFO_EXT, nullptr, _runtime.playArea, time};
    XrResult result = ATRIUM_XR_CALL(_runtime, xrLocateHandJointsEXT)(_hands[side].tracker, &info, &locations);
    if (XR_FAILED(result) || !locations.isActive) return {};

    HandState hand{.isTracked = true};
    for (int index = 0; index < kJointCount; ++index) {
        const XrHandJointLocationEXT& joint = joints[index];
        // A joint without a full pose keeps its default entry, so a tracked hand may still have
        // joints that are not.
        if ((joint.locationFlags & kValidPose) == kValidPose)
            hand.joints[index] = {true, FromXr(joint.pose), joint.radius};
    }
    if (aim.status & XR_HAND_TRACKING_AIM_VALID_BIT_FB) {
        hand.pinches = {0, aim.pinchStrengthIndex, aim.pinchStrengthMiddle, aim.pinchStrengthRing,
                        aim.pinchStrengthLittle};
    } else {
        MeasurePinches(hand);
    }
    return hand;
}

}  // namespace atrium::xr::openxr
