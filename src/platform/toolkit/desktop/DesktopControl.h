#pragma once

#include "platform/toolkit/desktop/ControlsHint.h"
#include "platform/toolkit/desktop/CursorHand.h"

namespace atrium::xr {
class Input;
}

namespace atrium::toolkit {

/// Works the rig beside it by mouse and keyboard, when the app's headset is the simulated desktop.
/// Walking and turning move the play area, so that the user is always at its centre, facing its forward.
class DesktopControl : public scene::Component {
public:
    float walkSpeed = 2.2f;
    float runFactor = 2;
    /// Degrees a second by key, and degrees a pixel by mouse.
    float turnSpeed = 110;
    float lookSpeed = 0.16f;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(walkSpeed, runFactor, turnSpeed, lookSpeed); }

private:
    void OnEnable() override;
    void OnDisable() override;

    void _drive();
    void _look(const xr::Input& input);
    bool _isLooking(const xr::Input& input) const;
    void _walk(Vec3 step);
    void _pressKeys(const xr::Input& input, bool keysAreOurs);
    void _poseIdleHand();
    /// Shows on the bar what the buttons do with what the hand holds.
    void _showControls();
    bool _scaleCarried(const xr::Input& input);

    xr::SimulatedHeadset* _headset = nullptr;  // the port, which outlives the scene
    CursorHand _hand;
    Ref<Node> _hint;
    std::optional<HeldControls> _hintHolds;
    float _pitch = 0;
    bool _showsWrist = false;
    /// While Ctrl scales what the working hand carries: how far from its origin the other hand holds it, and which way.
    float _spread = 0;
    Vec3 _spreadWay;
    float _notches = 0;
};

}  // namespace atrium::toolkit
