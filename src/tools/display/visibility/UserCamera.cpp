/*
 * Finds the main camera's node once and keeps it in a Slot; while there is no camera, each call
 * looks again.
 */
#include "tools/display/visibility/UserCamera.h"

#include "platform/base/Slot.h"
#include "platform/graphics/Camera.h"

namespace atrium::display {

namespace {
struct CachedCamera {
    Ref<scene::Node> node;
};
}  // namespace

Ref<scene::Node> UserCamera() {
    CachedCamera& cached = Slot<CachedCamera>();
    if (!cached.node) {
        if (const Ref<graphics::Camera> camera = graphics::Camera::Main()) cached.node = camera->GetNode();
    }
    return cached.node;
}

}  // namespace atrium::display
