/*
 * Casts a ray along the tip each frame and flips isActive when contact begins or ends, which
 * DrawSync reads to decide whether to keep a point.
 */
#include "tools/drawing/whiteboard/SnapToCanvas.h"

#include "platform/physics/Queries.h"
#include "platform/toolkit/paint/Paint.h"

namespace atrium::drawing {

void SnapToCanvas::OnStart() {
    if (!pSphere) pSphere = Get<toolkit::PaintSphere>();
    if (pSphere) _origScale = pSphere->GetNode().LocalScale();
}

void SnapToCanvas::_test() {
    const scene::Node& tip = GetNode();
    // The longer reach during contact stops flicker at the edge: a board 0.01 away keeps an
    // existing contact but doesn't start one.
    const float length = isActive ? ContactDistance : NormalDistance;
    const bool hit = physics::Raycast({tip.Position(), tip.Forward()}, length,
                                      {.layers = layers, .triggers = physics::Triggers::Ignore})
                         .has_value();
    if (hit && !isActive) {
        if (pSphere) pSphere->GetNode().SetLocalScale(_origScale + ScaleFactor);
        isActive = true;
    } else if (!hit && isActive) {
        if (pSphere) pSphere->GetNode().SetLocalScale(_origScale);
        isActive = false;
    }
}

void SnapToCanvas::ListFields(Fields& fields) {
    ATRIUM_FIELDS(isActive, layers, NormalDistance, ContactDistance, ScaleFactor, pSphere);
}

}  // namespace atrium::drawing
