#pragma once

#include "platform/graphics/Camera.h"

namespace atrium::rendering {

/// Keeps the `OcclusionSystem` looking through the camera that draws the user's view.
class OcclusionCullingCameraAttach : public scene::Component {
    void OnCreate() override;
    void OnStart() override;
    void _attach(Ref<graphics::Camera> camera);
};

}  // namespace atrium::rendering
