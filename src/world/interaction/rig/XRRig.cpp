#include "world/interaction/rig/XRRig.h"

#include "platform/graphics/Camera.h"
#include "platform/toolkit/point/Teleporter.h"

namespace atrium::interaction {

void XRRig::OnCreate() {
    Instance() = this;
    if (auto camera = graphics::Camera::Main(); camera && !cameraTransform) cameraTransform = camera->GetNode();
}

void XRRig::OnUpdate() {
    if (cameraTransform) {
        const scene::Node& head = *cameraTransform;
        Pose relative = _relative(head);
        CameraData = {head.Position(),          head.LocalPosition(),         relative.position,
                      head.Rotation(),          head.LocalRotation(),         relative.rotation,
                      ToEuler(head.Rotation()), ToEuler(head.LocalRotation())};
    }
    if (leftHandTransform) LeftHandPose = _relative(*leftHandTransform);
    if (rightHandTransform) RightHandPose = _relative(*rightHandTransform);
}

Pose XRRig::_relative(const scene::Node& node) const {
    return {GetNode().PointToLocal(node.Position()), Inverse(GetNode().Rotation()) * node.Rotation()};
}

LocomotionCallbacks::LocomotionCallbacks() {
    auto& teleports = toolkit::TeleportEvents::Current();
    teleports.OnPlayerTeleportStarted.Add(this, [this](Pose pose) { OnPlayerTeleportStarted(pose); });
    teleports.OnPlayerTeleportEnded.Add(this, [this](Pose pose) { OnPlayerTeleportEnded(pose); });
    teleports.OnTeleportFadeEnded.Add(this, [this] { OnTeleportFadeEnded(); });
}

void LocomotionCallbacks::Dispose() {
    for (auto* event :
         {&OnPlayerTeleportStarted, &OnPlayerTeleportEnded, &OnPlayerRotationStarted, &OnPlayerRotationEnded}) {
        event->Clear();
    }
}

}  // namespace atrium::interaction
