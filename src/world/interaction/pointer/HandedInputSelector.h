#pragma once

#include "world/interaction/pointer/XRPointerInputModule.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::interaction {

/// Gives the ray beside it to the hand that last pulled its trigger, unless only the other one is free.
class HandedInputSelector : public scene::Component {
    void OnStart() override;
    void OnUpdate() override;
    int Order() const override { return -100; }
    void _parseHand(xr::Side side);
    void _onGrab(const ControllerManager::ObjectInteractEventArgs& grab);
};

/// The rig's one ray, with its line. The rig needs its `ControllerManager`.
void AddPointerRay(scene::Node& rig);

}  // namespace atrium::interaction
