/*
 * Turns the node towards the current camera, which it learns from `CameraManager` on enabling and
 * from its change event afterwards. `OnUpdate` compares its inputs with those of the last run and
 * works out a new rotation only when one differs.
 */
#include "foundation/view/camera/LookAtCamera.h"

#include "foundation/view/camera/CameraManager.h"

namespace atrium::view {

void LookAtCamera::OnEnable() {
    CameraManager::OnActiveCameraChanged().Add(this, &LookAtCamera::_follow);
    _follow(CameraManager::CurrentCamera());
}

void LookAtCamera::OnDisable() {
    CameraManager::OnActiveCameraChanged().RemoveAll(this);
}

void LookAtCamera::_follow(Ref<graphics::Camera> camera) {
    mainCamera = camera ? &camera->GetNode() : nullptr;
}

void LookAtCamera::OnUpdate() {
    scene::Node& node = GetNode();
    if (!mainCamera) return;
    const Seen seen{mainCamera->Position(), node.Position(), node.Rotation(), Flip, X, Y, Z, minTurn};
    if (seen == _seen) return;
    _seen = seen;
    if (Near(seen.camera, seen.position)) return;
    _lookVector = ToEuler(LookRotation(seen.camera - seen.position)) * Vec3(X, Y, Z);
    Quat facing = Euler(_lookVector);
    if (Y && Flip) facing = facing * Euler(0, 180, 0);
    if (minTurn > 0 && Angle(seen.rotation, facing) < minTurn) return;
    node.SetRotation(facing);
    // Stores the rotation just set; otherwise the node's own turn would count as a change in the
    // next frame.
    _seen.rotation = node.Rotation();
}

}  // namespace atrium::view
