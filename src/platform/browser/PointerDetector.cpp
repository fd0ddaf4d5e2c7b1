#include "platform/browser/PointerDetector.h"

#include "platform/canvas/Build.h"

namespace atrium::browser {

Vec2 PointerDetector::PointOnFace(Vec3 world) const {
    const Rect face = GetNode().GetOrAdd<canvas::RectTransform>().LocalRect();
    if (face.width <= 0 || face.height <= 0) return {};
    const Vec3 local = GetNode().PointToLocal(world);
    return {(local.x - face.x) / face.width, (face.y + face.height - local.y) / face.height};
}

void PointerDetector::_raise(Event<const SurfacePointer&>& event, Vec3 world, Vec2 notches) {
    if (!IsActiveAndEnabled()) return;
    event(SurfacePointer{world, PointOnFace(world), notches});
}

void PointerDetector::_takeRays(bool takes) {
    if (Ref<canvas::Image> face = Get<canvas::Image>()) face->raycastTarget = takes;
}

PointerDetector& AddPointerDetector(scene::Node& parent, std::string name, Vec2 size, Vec3 position) {
    // A unit of the canvas is a millimetre.
    canvas::Canvas& canvas = canvas::AddCanvas(parent, std::move(name), size * 1000.f, position);
    canvas::Image& face = canvas::AddImage(canvas.GetNode(), "Face", canvas::Place::Fill(), kClear);
    return face.GetNode().Add<PointerDetector>();
}

}  // namespace atrium::browser
