#pragma once

#include "platform/scene/Component.h"

namespace atrium::graphics {
class Camera;
class Renderer;
}  // namespace atrium::graphics

namespace atrium::editor {

/// Keeps chosen objects out of one camera's pictures: while that camera draws, the objects on the default layer
/// below its targets stand on "DoNotCapture", and go back once it has drawn. Other cameras see them as ever.
class ScreenshotIsolateRender : public scene::Component {
public:
    std::vector<Ref<scene::Node>> targetObjects;
    /// A setting of the scene; the isolation itself always moves between the default layer and "DoNotCapture".
    int targetLayer = 0;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void _onBegin(graphics::Camera& camera);
    void _onEnd(graphics::Camera& camera);

    std::vector<Ref<graphics::Renderer>> _renderers;
    Ref<graphics::Camera> _camera;
};

}  // namespace atrium::editor
