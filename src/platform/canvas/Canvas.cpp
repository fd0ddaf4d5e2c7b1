#include "platform/canvas/Canvas.h"

#include "platform/canvas/Director.h"
#include "platform/graphics/Camera.h"

namespace atrium::canvas {
namespace {

/// How far before the screen a pixel's ray starts, in pixels. Pointers go by it to tell a drag from a shaky click.
constexpr float kScreenDistance = 400;

}  // namespace

void Canvas::ListFields(Fields& fields) {
    ATRIUM_FIELDS(mode, referenceHeight, sortingOrder, overrideSorting, receivesRays, eventCamera);
}

void Canvas::OnCreate() {
    Director::Current().Add(*this);
    RequestLayout(GetNode());
}

void ForceLayout() {
    Director::Current().LayOutAll();
}

void RequestLayout(const scene::Node& node) {
    if (Ref<Canvas> root = RootCanvas(node)) Director::Current().RequestLayout(*root);
}

std::optional<CanvasHit> Raycast(const Ray& ray, float maxDistance, scene::LayerMask layers) {
    return Director::Current().Raycast(CanvasMode::World, {ray.origin, Normalized(ray.direction)}, maxDistance, layers);
}

Ray ScreenRay(Vec2 pixel) {
    return {{pixel, -kScreenDistance}, kForward};
}

std::optional<CanvasHit> RaycastScreen(Vec2 pixel) {
    return Director::Current().Raycast(CanvasMode::Screen, ScreenRay(pixel), 2 * kScreenDistance, scene::kAllLayers);
}

}  // namespace atrium::canvas
