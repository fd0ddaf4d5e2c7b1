#pragma once

#include "platform/graphics/Camera.h"

namespace atrium::core {

/// Keeps its node where the main camera is.
class CloneCamera : public scene::Component {
    void OnUpdate() override {
        if (!_camera) _camera = graphics::Camera::Main();
        if (_camera) GetNode().SetWorldPose(_camera->GetNode().WorldPose());
    }

    Ref<graphics::Camera> _camera;
};

}  // namespace atrium::core
