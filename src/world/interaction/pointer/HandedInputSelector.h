#pragma once

#include "world/interaction/pointer/XRPointerInputModule.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::interaction {

/// Gives the ray at or below it to the hand that last pulled its trigger, unless only the other one is free.
class HandedInputSelector : public scene::Component {
public:
    /// Not consulted.
    Ref<scene::Node> m_CameraRig;
    /// When empty, the one at or below the selector.
    Ref<XRPointerInputModule> m_InputModule;

    ControllerManager::HandEnum CurrentHand() const { return _currentHand; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    int Order() const override { return -100; }
    bool _findInputModule();
    void _selectController(ControllerManager::HandEnum hand);
    void _parseHand(ControllerManager::HandEnum hand);
    void _onGrab(const ControllerManager::ObjectInteractEventArgs& grab);
    void _onUngrab(const ControllerManager::ObjectInteractEventArgs&) {}

    Ref<ControllerManager> _controllerManager;
    ControllerManager::HandEnum _currentHand = ControllerManager::HandEnum::None;
};

/// The rig's one ray, with its line. The rig needs its `ControllerManager`.
void AddPointerRay(scene::Node& rig);

}  // namespace atrium::interaction
