#pragma once

#include "platform/scene/Component.h"
#include "platform/xr/InputActions.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::interaction {

/// Two levels below a tracked controller: shows the model of the controller that came with this headset, while the
/// controller is in use rather than a bare hand.
class ControllerHelper : public scene::Component {
public:
    Ref<scene::Node> quest2ControllerLeft, quest2ControllerRight;
    Ref<scene::Node> touchPlusControllerLeft, touchPlusControllerRight;
    Ref<scene::Node> touchProControllerLeft, touchProControllerRight;
    Ref<scene::Node> pico4ControllerLeft, pico4ControllerRight;
    /// `LController` or `RController`; any other does nothing.
    XRInput::Controller hand = XRInput::Controller::RController;

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    bool _isInUse(xr::Side side) const;

    /// The controller's anchor.
    Ref<scene::Node> _parent;
    bool _handTrackingEnabled = false;
};

/// On a controller's help overlay: shows its children while the controller is tracked, and never at a desktop. The
/// left one is mirrored.
class ControllerHelp : public scene::Component {
public:
    static constexpr float kCheckSeconds = 0.2f;

    bool isLeft = false;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(isLeft); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void _check();
    void _show(bool visible);

    /// The controller at the hand's node.
    xr::NodeDevice device = xr::NodeDevice::At(xr::Side::Right);
    std::vector<Ref<scene::Node>> _children;
    bool _controllerIsVisible = false;
};

}  // namespace atrium::interaction
