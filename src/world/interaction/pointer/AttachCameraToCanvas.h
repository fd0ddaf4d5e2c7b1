#pragma once

#include "platform/canvas/Canvas.h"
#include "platform/graphics/Camera.h"

namespace atrium::interaction {

/// Keeps the current camera as the event camera of the canvas beside it, and of those below it.
class AttachCameraToCanvas : public scene::Component {
public:
    bool attachChildren = true;
    /// Takes the streamed picture's capture camera at first, in place of the current one.
    bool isLocked = false;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(attachChildren, isLocked); }

private:
    void OnEnable() override;
    void OnDisable() override;
    Task<> _awaitCamera();
    void _setCamera(Ref<graphics::Camera> camera);
    Ref<canvas::Canvas> _fetchCanvas();

    Ref<canvas::Canvas> _canvas;
    Ref<graphics::Camera> _cam;
};

}  // namespace atrium::interaction
