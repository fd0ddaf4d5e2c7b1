/*
 * Hands a camera to canvases through two paths that meet in `_setCamera`: a routine that waits for
 * the first camera, and an event for later changes. Both are started on enable and ended on
 * disable.
 */
#include "world/interaction/pointer/AttachCameraToCanvas.h"

#include "foundation/view/camera/CameraManager.h"
#include "foundation/view/camera/CaptureCamera.h"
#include "platform/canvas/Canvas.h"

namespace atrium::interaction {

using view::CameraManager;

void AttachCameraToCanvas::OnEnable() {
    StopRoutines();
    Run(_awaitCamera());
    CameraManager::OnActiveCameraChanged().Add(this, &AttachCameraToCanvas::_setCamera);
}

void AttachCameraToCanvas::OnDisable() {
    StopRoutines();
    CameraManager::OnActiveCameraChanged().RemoveAll(this);
}

Task<> AttachCameraToCanvas::_awaitCamera() {
    co_await NextFrame();
    if (!_fetchCanvas()) co_return;
    while (!CameraManager::CurrentCamera()) co_await NextFrame();
    // The lock governs only this first choice; a later camera change still reaches `_setCamera`
    // and replaces it.
    _cam = isLocked ? view::CaptureCamera::Camera() : CameraManager::CurrentCamera();
    _setCamera(_cam);
}

Ref<canvas::Canvas> AttachCameraToCanvas::_fetchCanvas() {
    // Looked up again on later calls for as long as no canvas has been found.
    if (!_canvas) _canvas = Get<canvas::Canvas>();
    return _canvas;
}

void AttachCameraToCanvas::_setCamera(Ref<graphics::Camera> camera) {
    Ref<canvas::Canvas> own = _fetchCanvas();
    if (!own) return;
    own->eventCamera = camera;
    if (!attachChildren) return;
    for (const auto& each : GetNode().GetAllInChildren<canvas::Canvas>(scene::Search::All)) each->eventCamera = camera;
}

}  // namespace atrium::interaction
