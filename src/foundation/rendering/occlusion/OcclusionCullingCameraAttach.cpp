/*
 * Passes each newly active camera on to the occlusion system, if there is one.
 */
#include "foundation/rendering/occlusion/OcclusionCullingCameraAttach.h"

#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "foundation/view/camera/CameraManager.h"

namespace atrium::rendering {

void OcclusionCullingCameraAttach::OnCreate() {
    view::CameraManager::OnActiveCameraChanged().Add(this, &OcclusionCullingCameraAttach::_attach);
}

// The event tells only of changes after it was subscribed to, so the camera already in use is
// fetched once here.
void OcclusionCullingCameraAttach::OnStart() {
    _attach(view::CameraManager::CurrentCamera());
}

void OcclusionCullingCameraAttach::_attach(Ref<graphics::Camera> camera) {
    if (Ref<OcclusionSystem> system = OcclusionSystem::Instance()) system->SetCamera(camera);
}

}  // namespace atrium::rendering
