#pragma once

#include "platform/graphics/Camera.h"

namespace atrium::view {

/// The camera that a streamed app's picture is captured from; empty where the app is not captured so. A canvas that
/// follows the camera and is locked takes it in place of the current camera.
struct CaptureCamera {
    Ref<graphics::Camera> camera;

    static Ref<graphics::Camera>& Camera() { return Slot<CaptureCamera>().camera; }
};

}  // namespace atrium::view
