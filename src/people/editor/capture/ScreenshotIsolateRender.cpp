/*
 * Hides renderers from one camera by changing their nodes' layer between that camera's begin and
 * end events. The begin handler records each renderer it moves, and the end handler uses that
 * record to put them back, so the two must run as a pair. Handlers are attached only while the
 * component is enabled.
 */
#include "people/editor/capture/ScreenshotIsolateRender.h"

#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Layers.h"

namespace atrium::editor {

void ScreenshotIsolateRender::OnCreate() {
    _camera = Get<graphics::Camera>();
}

void ScreenshotIsolateRender::OnEnable() {
    graphics::CameraEvents::Current().OnBegin.Add(this, &ScreenshotIsolateRender::_onBegin);
    graphics::CameraEvents::Current().OnEnd.Add(this, &ScreenshotIsolateRender::_onEnd);
}

void ScreenshotIsolateRender::OnDisable() {
    graphics::CameraEvents::Current().OnBegin.Remove(this, &ScreenshotIsolateRender::_onBegin);
    graphics::CameraEvents::Current().OnEnd.Remove(this, &ScreenshotIsolateRender::_onEnd);
}

void ScreenshotIsolateRender::_onBegin(graphics::Camera& camera) {
    // The events pass in the camera being drawn; one other than the component's own must change
    // nothing.
    if (_camera.Get() != &camera) return;
    _renderers.clear();
    for (const Ref<scene::Node>& target : targetObjects) {
        if (!target) continue;
        for (const Ref<graphics::Renderer>& renderer : target->GetAllInChildren<graphics::Renderer>()) {
            // Restoring always writes the default layer, so a node on another layer is left out or
            // it would lose its own. The test also handles overlapping targets: a renderer reached
            // a second time is already moved and is not recorded twice.
            if (renderer->GetNode().Layer() != scene::layer::kDefault) continue;
            renderer->GetNode().SetLayer(scene::layer::kDoNotCapture);
            _renderers.push_back(renderer);
        }
    }
}

void ScreenshotIsolateRender::_onEnd(graphics::Camera& camera) {
    if (_camera.Get() != &camera) return;
    for (const Ref<graphics::Renderer>& renderer : _renderers) {
        // A reference may have become empty since the begin event, so each is tested before use.
        if (renderer) renderer->GetNode().SetLayer(scene::layer::kDefault);
    }
    _renderers.clear();
}

void ScreenshotIsolateRender::ListFields(Fields& fields) {
    ATRIUM_FIELDS(targetObjects, targetLayer);
}

}  // namespace atrium::editor
