#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/xr/TrackingState.h"

// The two ways of reading a controller by the names of its controls ("usages"): actions bound to a control by a path,
// and the older device interface that is asked for a control's value by its feature name. Both read `Tracking`.
namespace atrium::xr {

enum class UsageType { Boolean, Float, Vector2 };

struct FeatureUsage {
    std::string name;
    UsageType type = UsageType::Boolean;
};

/// The word that names a hand in a binding and as a device's usage: "LeftHand" or "RightHand".
std::string_view HandWord(Side side);

/// An action bound to one control by a path such as "<XRController>{LeftHand}/{trigger}". Its values read as floats,
/// a two-dimensional control's also as a vector; one that is not enabled, or whose control is absent, reads 0.
class InputAction {
public:
    InputAction(std::string name, std::string binding);

    const std::string& Name() const { return _name; }
    const std::string& Binding() const { return _binding; }
    bool IsEnabled() const { return _enabled; }
    float ReadValue() const;
    Vec2 ReadVector2() const;

private:
    friend class InputActionMap;

    std::string _name, _binding;
    /// Parsed from the binding; empty when it names no hand.
    std::optional<Side> _side;
    std::string _usage;
    bool _enabled = false;
};

/// A named set of actions, which read nothing until it is enabled.
class InputActionMap {
public:
    explicit InputActionMap(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    /// Stays where it is for the map's life.
    InputAction& AddAction(std::string name, std::string binding);
    void Enable();
    bool IsEnabled() const { return _enabled; }
    const std::deque<InputAction>& Actions() const { return _actions; }

private:
    std::string _name;
    std::deque<InputAction> _actions;
    bool _enabled = false;
};

/// The controller at a hand's node, in the older interface. It is valid while the controller is connected.
class NodeDevice {
public:
    static NodeDevice At(Side side) { return NodeDevice(side); }

    Side NodeSide() const { return _side; }
    bool IsValid() const;
    /// Empty while not valid.
    std::vector<FeatureUsage> FeatureUsages() const;
    /// Empty when the device has no such feature of that type, or is not valid.
    std::optional<bool> ReadBool(std::string_view feature) const;
    std::optional<float> ReadFloat(std::string_view feature) const;
    std::optional<Vec2> ReadVector2(std::string_view feature) const;
    /// Only channel 0 vibrates.
    bool SendHapticImpulse(int channel, float amplitude, float seconds) const;
    void StopHaptics() const;

private:
    explicit NodeDevice(Side side) : _side(side) {}

    Side _side;
};

/// A connected controller that can vibrate and carries the usage "LeftHand" or "RightHand"; empty without one.
class RumbleController {
public:
    static std::optional<RumbleController> Find(std::string_view handUsage);

    Side DeviceSide() const { return _side; }
    /// False once the device has gone.
    bool IsAttached() const;
    void SendImpulse(int channel, float amplitude, float seconds) const;

private:
    explicit RumbleController(Side side) : _side(side) {}

    Side _side;
};

}  // namespace atrium::xr
