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

    /// Emptied whenever the manager is switched on or off.
    std::vector<Ref<graphics::Camera>> sceneCameras;

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void _check();

    /// Whether a camera has been found once: only then does a scene without cameras leave none current.
    bool _isInitialized = false;
};

}  // namespace atrium::view
