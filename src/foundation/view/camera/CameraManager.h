#pragma once

#include "platform/base/Event.h"
#include "platform/graphics/Camera.h"

namespace atrium::view {

/// Knows which camera draws the user's view: of those that draw to the screen, the one that is drawn last.
class CameraManager : public scene::Component {
public:
    /// May be empty. Where no manager runs, it is the main camera.
    static Ref<graphics::Camera> CurrentCamera();
    /// That camera's node: the user's head.
    static Ref<scene::Node> CurrentHead();
    static void SetActiveCamera(Ref<graphics::Camera> camera);
    static Event<Ref<graphics::Camera>>& OnActiveCameraChanged();

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override { CancelCalls(); }
    void OnDestroy() override;
    void _check();
};

}  // namespace atrium::view
