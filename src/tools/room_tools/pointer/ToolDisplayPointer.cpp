/*
 * Keeps a hand-held pointer's beam and input switched off except while the tool is held, and
 * builds and registers that tool. The component listens to the Interactable on its own node and
 * turns grab and release into calls of _show, which switches the beam and the input together. Both
 * are hidden on creation and again on disabling.
 */
#include "tools/room_tools/pointer/ToolDisplayPointer.h"

#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Queries.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/pointer/XRPointerInputModule.h"
#include "world/objects/SharedGrab.h"
#include "world/tooling/ToolKinds.h"

namespace atrium::room_tools {

using namespace graphics;
using scene::Node;

void ToolDisplayPointer::OnCreate() {
    // Looked up once and used by OnEnable and OnDisable. On a node without an Interactable nothing
    // is subscribed, and the pointer stays hidden.
    _interactableObject = Get<toolkit::Interactable>();
    _show(false);
}

void ToolDisplayPointer::OnEnable() {
    if (!_interactableObject) return;
    _interactableObject->OnGrabbed.Add(this, &ToolDisplayPointer::_onGrabbed);
    _interactableObject->OnReleased.Add(this, &ToolDisplayPointer::_onReleased);
}

void ToolDisplayPointer::OnDisable() {
    if (_interactableObject) {
        _interactableObject->OnGrabbed.Remove(this, &ToolDisplayPointer::_onGrabbed);
        _interactableObject->OnReleased.Remove(this, &ToolDisplayPointer::_onReleased);
    }
    // With the handlers removed, a later release would no longer reach this component, so a
    // pointer disabled in the hand has to hide its beam here.
    _show(false);
}

void ToolDisplayPointer::_show(bool shown) {
    // Each node is tested by itself, so a pointer with just one of them set still works that one.
    if (inputModule) inputModule->SetActive(shown);
    if (laser) laser->SetActive(shown);
}

namespace {

constexpr const char* kDisplayPointerTemplate = "TOOL_DisplayPointer";
constexpr float kBodyLength = 0.13f, kBodyRadius = 0.011f;

/// A slim pointer along its z axis, the beam's window at the front.
void BuildDisplayPointer(Node& root) {
    objects::AddSharedGrab(root);
    // Turns a shape's y axis onto the tool's z axis, so the cylinder, the ring and the capsule,
    // all made along y, lie along the pointer.
    const Quat along = LookRotation(-kUp, kForward);
    theme::AddShape(root, "Body", shapes::Cylinder(kBodyRadius, kBodyLength, 0.004f), theme::Matte(theme::kCharcoal),
                    {}, along);
    theme::AddShape(root, "Band", shapes::Torus(kBodyRadius + 0.0005f, 0.0025f), theme::Glossy(theme::kAmber),
                    {0, 0, -0.02f}, along);
    theme::AddShape(root, "Key", shapes::Cylinder(0.005f, 0.004f, 0.0015f), theme::Glossy(theme::kDanger),
                    {0, kBodyRadius, 0.02f});
    theme::AddShape(root, "Window", shapes::Sphere(kBodyRadius * 0.8f), theme::Flat(theme::kDanger),
                    {0, 0, kBodyLength / 2});
    physics::AddCapsuleCollider(root.AddChild("Grip", {}, along), kBodyRadius, kBodyLength);

    // 0.13 / 2 + 0.005 = 0.07, just past the body's end. The line and the input's ray both start
    // from this node, so the visible beam and the point it works on agree.
    Node& tip = root.AddChild("Tip", {0, 0, kBodyLength / 2 + 0.005f});
    Node& laser = tip.AddChild("Laser");
    auto& line = laser.Add<LineRenderer>();
    line.SetMaterial(theme::Translucent(theme::kDanger.WithAlpha(0.8f)));
    line.SetWidth(0.004f);
    line.receivesShadows = false;
    auto& cursor = laser.Add<interaction::XRPointerLineCursor>();
    cursor.maxDistance = 12;
    Node& input = tip.AddChild("InputModule");
    input.Add<interaction::XRPointerInputModule>([&](interaction::XRPointerInputModule& module) {
        module.rayTransform = tip;
        module.cursor = cursor;
        // Players, the local avatar and tools are taken out of the ray's layers, so the beam
        // passes through them to a screen behind.
        module.layerMask = physics::kDefaultRayLayers & ~scene::MaskOf(scene::layer::kPlayer) &
                           ~scene::MaskOf(scene::layer::kLocalAvatar) & ~scene::MaskOf(scene::layer::kTool);
    });
    root.Add<ToolDisplayPointer>([&](ToolDisplayPointer& pointer) {
        pointer.inputModule = input;
        pointer.laser = laser;
    });
}

}  // namespace

void RegisterDisplayPointer() {
    scene::RegisterComponent<ToolDisplayPointer>("ToolDisplayPointer");
    tooling::ToolKinds::Current().AddHandTool({.name = kDisplayPointerTemplate,
                                               .label = "Pointer",
                                               .icon = "cursor-pointer",
                                               .kind = tooling::HandToolKind::DisplayPointer,
                                               .order = 30},
                                              BuildDisplayPointer);
}

}  // namespace atrium::room_tools
