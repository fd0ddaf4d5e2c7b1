#pragma once

#include "platform/scene/Component.h"
#include "platform/toolkit/rig/Controller.h"

namespace atrium::toolkit {
class Interactable;
}

namespace atrium::room_tools {

/// A hand-held pointer for the screens: its beam, and the input that lets the beam work their controls, exist only
/// while a hand holds it. It tells the room nothing.
class ToolDisplayPointer : public scene::Component {
public:
    Ref<scene::Node> inputModule;
    Ref<scene::Node> laser;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(inputModule, laser); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void _onGrabbed(const toolkit::Interaction&) { _show(true); }
    void _onReleased(const toolkit::Interaction&) { _show(false); }
    void _show(bool shown);

    Ref<toolkit::Interactable> _interactableObject;
};

void RegisterDisplayPointer();

}  // namespace atrium::room_tools
