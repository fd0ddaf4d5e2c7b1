#pragma once

#include "platform/toolkit/point/Pointer.h"
#include "platform/xr/Gesture.h"

namespace atrium::interaction {

/// Makes a button of something that is held for a while.
struct ControllerMap {
    toolkit::ButtonAlias controllerButton = toolkit::ButtonAlias::None;
    float minimumHoldTime = 0.2f;

    bool IsTriggered() const { return _wasTriggered; }
    void Update(toolkit::ControllerButtons& buttons, bool detected, std::string_view name);

private:
    std::optional<double> _holdStartTime;
    bool _wasTriggered = false;
};

struct ControllerButtonMap : ControllerMap {
    xr::Gesture handShapeOrPose;
};

struct ControllerInputMap : ControllerMap {
    /// Whether it is held now.
    std::function<bool()> action;
};

/// A hand's buttons, which the gestures of the bare hand press too. While that is tracked, one gesture switches the
/// teleport pointer beside it on and off, and another selects.
class VRTK_XRHandControllerEvents : public toolkit::ControllerButtons {
public:
    static constexpr float HandModeEnterDelay = 0.3f, HandModeExitDelay = 0.15f;

    std::vector<ControllerButtonMap> mappedButtons;
    std::vector<ControllerInputMap> mappedInputs;

    bool IsHandModeActive() const { return _isHandModeActive; }
    void Map(xr::Gesture gesture, toolkit::ButtonAlias button);

private:
    void OnUpdate() override;
    void OnDisable() override;
    void _followTracking(bool isTracked);
    void _setHandMode(bool on);

    Ref<scene::Node> _defaultPointerOrigin, _handOrigin;
    /// Since when the tracking has disagreed with the mode.
    std::optional<double> _differsSince;
    bool _isHandModeActive = false;
};

}  // namespace atrium::interaction
