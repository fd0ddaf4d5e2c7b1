#pragma once

#include <map>
#include <optional>

#include "platform/xr/InputActions.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::interaction {

/// Reads a controller through named actions, one map per controller bound to the generic controller layout. The map
/// is built once a headset's display runs, and tried again each frame until then.
class XRInput::ControllerOpenXR : public XRInput::ControllerBase {
public:
    explicit ControllerOpenXR(Controller controller);

    void UpdateState() override;
    /// `frequency` is not used.
    void SendHapticsPulse(float amplitude, float duration = 0.1f, float frequency = 0) override;
    void CancelHapticsPulse() override;

    const xr::InputActionMap* ActionMap() const { return _inputActionMap ? &*_inputActionMap : nullptr; }
    bool IsInitialized() const { return _isInitialized; }

private:
    void _initialize();
    float _read(const auto& actions, auto member) const;
    void _sendImpulse(float amplitude, float duration);

    Controller _controller;
    std::optional<xr::RumbleController> _xrController;
    std::optional<xr::InputActionMap> _inputActionMap;
    bool _isInitialized = false, _isOpenXRLoaded = false;
    std::map<std::string, xr::InputAction*, std::less<>> _boolActionsDict;
    std::map<Button, xr::InputAction*> _buttonActionsDict;
    std::map<Touch, xr::InputAction*> _touchActionsDict;
    std::map<Axis1D, xr::InputAction*> _axis1DActionsDict;
    std::map<Axis2D, xr::InputAction*> _axis2DActionsDict;
};

/// Reads a controller through the older device interface, by feature names, with any other headset.
class XRInput::ControllerXR : public XRInput::ControllerBase {
public:
    explicit ControllerXR(Controller controller);

    void UpdateState() override;
    /// The device buzzes for a second whatever `duration` asks, unless it is cancelled; `frequency` is not used.
    void SendHapticsPulse(float amplitude, float duration = 0.1f, float frequency = 0) override;
    void CancelHapticsPulse() override;

private:
    /// A feature that only some devices have, found once in the device's list.
    struct OptionalFeature {
        int index = -1;
        bool isBoolean = false, isFloat = false;
    };

    void _findFeatures();

    xr::NodeDevice _device;
    std::vector<xr::FeatureUsage> _inputFeatures;
    OptionalFeature _indexTouch, _thumbrest;
};

}  // namespace atrium::interaction
