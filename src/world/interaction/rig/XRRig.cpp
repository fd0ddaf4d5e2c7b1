/*
 * Samples the head and hands each frame into plain fields that others can read through
 * `Instance()`. World and local values are copied from the nodes, and relative ones go through
 * `_relative`. Apart from that, the teleport events of the toolkit are passed on as locomotion
 * events.
 */
#include "world/interaction/rig/XRRig.h"

#include "platform/graphics/Camera.h"
#include "platform/toolkit/point/Teleporter.h"

namespace atrium::interaction {

void XRRig::OnCreate() {
    Instance() = this;
    // A camera node that was set beforehand wins. With neither, the head's data keep their initial
    // values.
    if (auto camera = graphics::Camera::Main(); camera && !cameraTransform) cameraTransform = camera->GetNode();
}

void XRRig::OnUpdate() {
    if (cameraTransform) {
        const scene::Node& head = *cameraTransform;
        Pose relative = _relative(head);
        CameraData.Position = head.Position();
        CameraData.RelativePosition = relative.position;
        CameraData.LocalPosition = head.LocalPosition();
        CameraData.Rotation = head.Rotation();
        CameraData.LocalRotation = head.LocalRotation();
        CameraData.RelativeRotation = relative.rotation;
        CameraData.EulerRotation = ToEuler(head.Rotation());
        CameraData.LocalEulerRotation = ToEuler(head.LocalRotation());
    }
    if (leftHandTransform) LeftHandPose = _relative(*leftHandTransform);
    if (rightHandTransform) RightHandPose = _relative(*rightHandTransform);
}

Pose XRRig::_relative(const scene::Node& node) const {
    // With the rig turned to a yaw of 90 and the head at 120, the relative yaw is 30.
    return {GetNode().PointToLocal(node.Position()), Inverse(GetNode().Rotation()) * node.Rotation()};
}

LocomotionCallbacks::LocomotionCallbacks() {
    auto& teleports = toolkit::TeleportEvents::Current();
    teleports.OnPlayerTeleportStarted.Add(this, [this](Pose pose) { OnPlayerTeleportStarted(pose); });
    teleports.OnPlayerTeleportEnded.Add(this, [this](Pose pose) { OnPlayerTeleportEnded(pose); });
    teleports.OnTeleportFadeEnded.Add(this, [this] { OnTeleportFadeEnded(); });
}

void LocomotionCallbacks::Dispose() {
    // The constructor's own subscriptions to the toolkit stay, so whoever subscribes afterwards is
    // still told.
    for (auto* event :
         {&OnPlayerTeleportStarted, &OnPlayerTeleportEnded, &OnPlayerRotationStarted, &OnPlayerRotationEnded}) {
        event->Clear();
    }
}

}  // namespace atrium::interaction
