/*
 * Keeps track of the camera that is drawn last to the screen and announces changes. The current
 * camera and the event live in a shared slot, so the static methods work without a manager at
 * hand. A running manager updates the slot in two ways: a check every 0.1 s, and a look each frame
 * at whether the current camera is still active.
 */
#include "foundation/view/camera/CameraManager.h"

#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"

namespace atrium::view {

using graphics::Camera;

namespace {

constexpr float kCheckSeconds = 0.1f;

struct CameraState {
    Ref<Camera> current;
    Event<Ref<Camera>> onChanged;
};

}  // namespace

Ref<Camera> CameraManager::CurrentCamera() {
    const Ref<Camera>& current = Slot<CameraState>().current;
    return current ? current : Camera::Main();
}

Ref<scene::Node> CameraManager::CurrentHead() {
    Ref<Camera> camera = CurrentCamera();
    return camera ? &camera->GetNode() : nullptr;
}

Event<Ref<Camera>>& CameraManager::OnActiveCameraChanged() {
    return Slot<CameraState>().onChanged;
}

void CameraManager::SetActiveCamera(Ref<Camera> camera) {
    Slot<CameraState>().current = camera;
    // Raised after the store, so listeners that ask `CurrentCamera` get the new one. Setting the
    // same camera again raises it again.
    OnActiveCameraChanged()(camera);
    if (App::Current().Options().isDebugBuild) {
        Log::Info("Switch current camera: {}", camera ? camera->GetNode().name : "none");
    }
}

void CameraManager::OnEnable() {
    sceneCameras.clear();
    _check();
    CallEvery("check", kCheckSeconds, kCheckSeconds, {this, &CameraManager::_check});
}

void CameraManager::OnUpdate() {
    const Ref<Camera>& current = Slot<CameraState>().current;
    // Replaces a camera that was switched off without waiting for the next `_check`, which also
    // notices a new camera drawn above one that is still active.
    if (current && current->IsActiveAndEnabled()) return;
    if (Ref<Camera> topmost = Camera::LastOnScreen()) SetActiveCamera(topmost);
}

void CameraManager::OnDisable() {
    sceneCameras.clear();
    CancelCalls();
}

void CameraManager::OnDestroy() {
    // The slot is not part of the component, so its state has to be reset by hand.
    Slot<CameraState>().current = nullptr;
    Slot<CameraState>().onChanged.Clear();
}

void CameraManager::_check() {
    if (Ref<Camera> topmost = Camera::LastOnScreen()) {
        if (topmost != Slot<CameraState>().current) {
            SetActiveCamera(topmost);
            _isInitialized = true;
        }
    } else if (Camera::All().empty() && _isInitialized) {
        SetActiveCamera(nullptr);
    }
}

}  // namespace atrium::view
