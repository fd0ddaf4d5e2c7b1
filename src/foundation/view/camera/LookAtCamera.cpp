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
    if (!mainCamera || Near(mainCamera->Position(), node.Position())) return;
    Quat facing = Euler(ToEuler(LookRotation(mainCamera->Position() - node.Position())) * Vec3(X, Y, Z));
    if (Y && Flip) facing = facing * Euler(0, 180, 0);
    if (minTurn > 0 && Angle(node.Rotation(), facing) < minTurn) return;
    node.SetRotation(facing);
}

}  // namespace atrium::view
