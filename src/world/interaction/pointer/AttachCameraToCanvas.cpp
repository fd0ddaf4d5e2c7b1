#include "world/interaction/pointer/AttachCameraToCanvas.h"

#include "foundation/view/camera/CameraManager.h"
#include "platform/canvas/Canvas.h"

namespace atrium::interaction {

using view::CameraManager;

void AttachCameraToCanvas::OnEnable() {
    Run(_awaitCamera());
    CameraManager::OnActiveCameraChanged().Add(this, &AttachCameraToCanvas::_setCamera);
}

void AttachCameraToCanvas::OnDisable() {
    StopRoutines();
    CameraManager::OnActiveCameraChanged().RemoveAll(this);
}

Task<> AttachCameraToCanvas::_awaitCamera() {
    do {
        co_await NextFrame();
    } while (!CameraManager::CurrentCamera());
    _setCamera(CameraManager::CurrentCamera());
}

void AttachCameraToCanvas::_setCamera(Ref<graphics::Camera> camera) {
    Ref<canvas::Canvas> own = Get<canvas::Canvas>();
    if (!own) return;
    own->eventCamera = camera;
    if (!attachChildren) return;
    for (const auto& each : GetNode().GetAllInChildren<canvas::Canvas>(scene::Search::All)) each->eventCamera = camera;
}

}  // namespace atrium::interaction
