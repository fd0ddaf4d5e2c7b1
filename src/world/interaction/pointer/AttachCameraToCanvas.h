#pragma once

#include "platform/graphics/Camera.h"

namespace atrium::interaction {

/// Keeps the current camera as the event camera of the canvas beside it.
class AttachCameraToCanvas : public scene::Component {
public:
    bool attachChildren = true;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(attachChildren); }

private:
    void OnEnable() override;
    void OnDisable() override;
    Task<> _awaitCamera();
    void _setCamera(Ref<graphics::Camera> camera);
};

}  // namespace atrium::interaction
