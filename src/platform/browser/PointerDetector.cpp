/*
 * Turns hits on a canvas image into pointer events that carry the world point and its place on the
 * face. The image has to exist before `OnCreate`, which looks for it once, so `AddPointerDetector`
 * adds the component last.
 */
#include "platform/browser/PointerDetector.h"

#include "platform/canvas/Build.h"

namespace atrium::browser {

void PointerDetector::OnCreate() {
    _face = Get<canvas::Image>();
    if (!_face) _face = GetNode().GetInChildren<canvas::Image>(scene::Search::All);
    _takeRays(IsEnabled());
}

Vec2 PointerDetector::PointOnFace(Vec3 world) const {
    if (!_face) return {};
    const Rect face = _face->GetRect().LocalRect();
    if (face.width <= 0 || face.height <= 0) return {};
    const Vec3 local = _face->GetNode().PointToLocal(world);
    // From the top left, so y is turned over: on a face 100 wide and 50 high around its origin,
    // the local point (0, 25) gives (0.5, 0).
    return {(local.x - face.x) / face.width, (face.y + face.height - local.y) / face.height};
}

void PointerDetector::_raise(Event<const SurfacePointer&>& event, Vec3 world, Vec2 notches) {
    if (!IsActiveAndEnabled()) return;
    event(SurfacePointer{world, PointOnFace(world), notches});
}

void PointerDetector::_takeRays(bool takes) {
    if (_face) _face->raycastTarget = takes;
}

PointerDetector& AddPointerDetector(scene::Node& parent, std::string name, Vec2 size, Vec3 position) {
    scene::Node& node = parent.AddChild(std::move(name), position);
    // A unit of the canvas is a millimetre. Rays that hit its image find the detector above it.
    canvas::Canvas& canvas = canvas::AddCanvas(node, "Face", size * 1000.f);
    canvas::AddImage(canvas.GetNode(), "Hit", canvas::Place::Fill(), kClear);
    return node.Add<PointerDetector>();
}

}  // namespace atrium::browser
