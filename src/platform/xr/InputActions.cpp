/*
 * Looks up a controller's controls by name and reads them from the current tracking state. Bound
 * actions and the older device interface share one table, whose rows pair a name and a type with a
 * function that picks the value out of the state. An action parses its path once, when it is made,
 * but each read looks up the connection again, so nothing goes stale when a controller or headset
 * comes or goes. Vibration takes the opposite way, from the device objects through Tracking to a
 * hand.
 */
#include "platform/xr/InputActions.h"

#include <array>

#include "platform/base/App.h"
#include "platform/xr/IHeadset.h"
#include "platform/xr/Tracking.h"

namespace atrium::xr {

namespace {

// One row of the table. The readers capture nothing, so they fit plain function pointers and the
// table can be constexpr. A row that names no `has` counts as present on every controller.
struct UsageReader {
    std::string_view name;
    UsageType type;
    /// A Boolean control reads 0 or 1, a two-dimensional one its x; `ReadVector` gives the whole vector.
    float (*read)(const ControllerState&);
    /// False where the controller has no such control.
    bool (*has)(const ControllerState&) = [](const ControllerState&) { return true; };
};

// A further two-dimensional usage needs its own case here besides its table row, or its vector
// reads as zero.
Vec2 ReadVector(const ControllerState& state, std::string_view usage) {
    return usage == "primary2DAxis" ? state.stick : Vec2();
}

// The button is a template argument because a table reader is passed nothing but the state. The
// bool it returns becomes 0 or 1.
template <Button button>
float Pressed(const ControllerState& state) {
    return state.pressed.Has(button);
}

template <Button button>
float Touched(const ControllerState& state) {
    return state.touched.Has(button);
}

// The controls of a controller by the engine's common usages, with the two that only some devices name ("IndexTouch",
// "Thumbrest") and the action-only "menu", "triggercurl" and "thumbrestTouch".
constexpr std::array kUsages = {
    UsageReader{"isTracked", UsageType::Boolean, [](const ControllerState& s) { return float(s.isTracked); }},
    UsageReader{"batteryLevel", UsageType::Float, [](const ControllerState& s) { return s.battery; },
                [](const ControllerState& s) { return s.battery >= 0; }},
    UsageReader{"trigger", UsageType::Float, [](const ControllerState& s) { return s.trigger; }},
    UsageReader{"triggercurl", UsageType::Float, [](const ControllerState& s) { return s.triggerCurl; }},
    UsageReader{"grip", UsageType::Float, [](const ControllerState& s) { return s.grip; }},
    UsageReader{"primary2DAxis", UsageType::Vector2, [](const ControllerState& s) { return s.stick.x; }},
    UsageReader{"primaryTouch", UsageType::Boolean, Touched<Button::Primary>},
    UsageReader{"primaryButton", UsageType::Boolean, Pressed<Button::Primary>},
    UsageReader{"secondaryTouch", UsageType::Boolean, Touched<Button::Secondary>},
    UsageReader{"secondaryButton", UsageType::Boolean, Pressed<Button::Secondary>},
    UsageReader{"primary2DAxisTouch", UsageType::Boolean, Touched<Button::Stick>},
    UsageReader{"primary2DAxisClick", UsageType::Boolean, Pressed<Button::Stick>},
    UsageReader{"menu", UsageType::Boolean, Pressed<Button::Menu>},
    UsageReader{"menuButton", UsageType::Boolean, Pressed<Button::Menu>},
    UsageReader{"triggerTouch", UsageType::Boolean, Touched<Button::Trigger>},
    UsageReader{
        "triggerButton", UsageType::Boolean,
        [](const ControllerState& s) { return float(s.pressed.Has(Button::Trigger) || s.trigger >= kPressThreshold); }},
    UsageReader{
        "gripButton", UsageType::Boolean,
        [](const ControllerState& s) { return float(s.pressed.Has(Button::Grip) || s.grip >= kPressThreshold); }},
    UsageReader{"thumbrestTouch", UsageType::Boolean, Touched<Button::ThumbRest>},
    UsageReader{"IndexTouch", UsageType::Boolean, Touched<Button::Trigger>},
    UsageReader{"Thumbrest", UsageType::Boolean, Touched<Button::ThumbRest>},
};

// Names must match exactly, including case. The result points into the constant table and stays
// valid; it is null for an unknown name, and also for the empty usage of a binding that did not
// parse.
const UsageReader* FindUsage(std::string_view name) {
    for (const UsageReader& usage : kUsages) {
        if (usage.name == name) return &usage;
    }
    return nullptr;
}

// Without a running headset no controller counts as connected, whatever state Tracking last held.
bool HasHeadset() {
    IHeadset* headset = FindPort<IHeadset>();
    return headset && headset->IsRunning();
}

// Every read and validity check goes through here. The pointer is meant for use at once: callers
// read from it and drop it, and the device objects keep only their side.
const ControllerState* Connected(Side side) {
    if (!HasHeadset()) return nullptr;
    const ControllerState& state = Tracking::Current().Controller(side);
    return state.isConnected ? &state : nullptr;
}

/// Reads "<Layout>{HandWord}/{usage}"; anything else binds nothing.
void ParseBinding(std::string_view binding, std::optional<Side>& side, std::string& usage) {
    // The constant includes the opening brace, so what remains of
    // "<XRController>{LeftHand}/{trigger}" is "LeftHand}/{trigger}".
    constexpr std::string_view kLayout = "<XRController>{";
    if (!binding.starts_with(kLayout) || !binding.ends_with('}')) return;
    binding.remove_prefix(kLayout.size());
    size_t handEnd = binding.find("}/{");
    if (handEnd == std::string_view::npos) return;
    std::string_view hand = binding.substr(0, handEnd);
    // An unknown hand word leaves the side empty, and the action then reads 0 even if its usage is
    // known.
    for (Side candidate : kSides) {
        if (hand == HandWord(candidate)) side = candidate;
    }
    // Skips the three characters of "}/{" and drops the closing brace. In "LeftHand}/{trigger}"
    // the hand ends at 8 of 19 characters, so this takes 19 - 8 - 4 = 7 from position 11:
    // "trigger". The length cannot wrap below 0, because the text is known to end in a brace that
    // lies after the separator.
    usage = binding.substr(handEnd + 3, binding.size() - handEnd - 4);
}

}  // namespace

std::string_view HandWord(Side side) {
    return side == Side::Left ? "LeftHand" : "RightHand";
}

InputAction::InputAction(std::string name, std::string binding) : _name(std::move(name)), _binding(std::move(binding)) {
    // Parses the member, as the parameter has been moved from by now.
    ParseBinding(_binding, _side, _usage);
}

float InputAction::ReadValue() const {
    const UsageReader* usage = FindUsage(_usage);
    // The checks come first, so that an empty side is never dereferenced. A state that is not null
    // therefore also means that the usage was found.
    const ControllerState* state = _enabled && _side && usage ? Connected(*_side) : nullptr;
    return state && usage->has(*state) ? usage->read(*state) : 0;
}

Vec2 InputAction::ReadVector2() const {
    const UsageReader* usage = FindUsage(_usage);
    const ControllerState* state = _enabled && _side && usage ? Connected(*_side) : nullptr;
    if (!state) return {};
    // A one-dimensional control fills x and leaves y at 0, so a trigger pressed halfway reads
    // (0.5, 0).
    return usage->type == UsageType::Vector2 ? ReadVector(*state, _usage) : Vec2(usage->read(*state), 0);
}

InputAction& InputActionMap::AddAction(std::string name, std::string binding) {
    // A deque does not move its elements when it grows at the end, which keeps references handed
    // out earlier valid. A vector would break them.
    InputAction& action = _actions.emplace_back(std::move(name), std::move(binding));
    // An action added after Enable works at once, without a second call.
    action._enabled = _enabled;
    return action;
}

void InputActionMap::Enable() {
    _enabled = true;
    for (InputAction& action : _actions) action._enabled = true;
}

bool NodeDevice::IsValid() const {
    return Connected(_side) != nullptr;
}

// The list depends on the moment: "batteryLevel" is in it only while the controller reports a
// level of 0 or more.
std::vector<FeatureUsage> NodeDevice::FeatureUsages() const {
    std::vector<FeatureUsage> usages;
    const ControllerState* state = Connected(_side);
    if (!state) return usages;
    for (const UsageReader& usage : kUsages) {
        // The action-only names are not features of the older interface.
        if (usage.name == "menu" || usage.name == "triggercurl" || usage.name == "thumbrestTouch") continue;
        if (usage.has(*state)) usages.push_back({std::string(usage.name), usage.type});
    }
    return usages;
}

std::optional<bool> NodeDevice::ReadBool(std::string_view feature) const {
    const UsageReader* usage = FindUsage(feature);
    const ControllerState* state = Connected(_side);
    // The type must match, with no conversion: "trigger" is a float and gives empty here, while
    // "triggerButton" gives true or false. Empty means there is no answer, which is not the same
    // as false.
    if (!state || !usage || usage->type != UsageType::Boolean || !usage->has(*state)) return {};
    return usage->read(*state) != 0;
}

std::optional<float> NodeDevice::ReadFloat(std::string_view feature) const {
    const UsageReader* usage = FindUsage(feature);
    const ControllerState* state = Connected(_side);
    if (!state || !usage || usage->type != UsageType::Float || !usage->has(*state)) return {};
    return usage->read(*state);
}

std::optional<Vec2> NodeDevice::ReadVector2(std::string_view feature) const {
    const UsageReader* usage = FindUsage(feature);
    const ControllerState* state = Connected(_side);
    // Does not ask `has`, since the only two-dimensional row, "primary2DAxis", is present on every
    // controller.
    if (!state || !usage || usage->type != UsageType::Vector2) return {};
    return ReadVector(*state, feature);
}

bool NodeDevice::SendHapticImpulse(int channel, float amplitude, float seconds) const {
    // True means that the request was handed on to Tracking. It does not tell whether the device
    // vibrated.
    if (channel != 0 || !IsValid()) return false;
    Tracking::Vibrate(_side, amplitude, seconds);
    return true;
}

void NodeDevice::StopHaptics() const {
    if (IsValid()) Tracking::StopVibration(_side);
}

std::optional<RumbleController> RumbleController::Find(std::string_view handUsage) {
    for (Side side : kSides) {
        // A hand word whose controller is not connected gives empty, just as an unknown word does.
        // The result stores the side alone, so it can outlive the connection, and IsAttached asks
        // anew.
        if (handUsage == HandWord(side) && Connected(side)) return RumbleController(side);
    }
    return {};
}

bool RumbleController::IsAttached() const {
    return Connected(_side) != nullptr;
}

void RumbleController::SendImpulse(int channel, float amplitude, float seconds) const {
    // Other channels are dropped without a report. The connection is not looked at here;
    // IsAttached tells the caller about it.
    if (channel == 0) Tracking::Vibrate(_side, amplitude, seconds);
}

}  // namespace atrium::xr
