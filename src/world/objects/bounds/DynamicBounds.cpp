/*
 * Runs the measurement of an object's box and serves the result scaled for the world. Measuring
 * starts on creation unless the box was given, and a box given later replaces the data.
 */
#include "world/objects/bounds/DynamicBounds.h"

namespace atrium::objects {

void DynamicBounds::ListFields(Fields& fields) {
    ATRIUM_FIELDS(debugBB, debugOrientedBB, dynamicBoundsData);
}

void DynamicBounds::OnCreate() {
    if (!dynamicBoundsData.overrideBounds) _findBoundsCo = Run(dynamicBoundsData.FindBounds(GetNode()));
}

void DynamicBounds::SetBoundsData(const DynamicBoundsData& data) {
    // The task writes into dynamicBoundsData, so it has to end before the new data is copied
    // there.
    if (_findBoundsCo) _findBoundsCo->Cancel();
    _findBoundsCo.reset();
    dynamicBoundsData = data;
}

Bounds DynamicBounds::GetBounds(bool useParentScales) const {
    return dynamicBoundsData.GetWorldBounds(GetNode(), useParentScales);
}

Vec3 DynamicBounds::GetCenterByAxis(model::AxisEnum axis) const {
    const scene::Node& node = GetNode();
    const Bounds box = dynamicBoundsData.GetWorldBounds(node, true);
    const Vec3 extents = box.Extents();
    const Vec3 scale = node.LossyScale();
    Vec3 center = box.center;
    // GetWorldBounds multiplied the extents by the scales and PointToWorld will do so again, so
    // each case divides them out. With a half edge of 1 and scale 3, 3 / 3 = 1 goes in and the
    // face lies 3 from the centre.
    switch (axis) {
        case model::AxisEnum::Right: center.x += extents.x / scale.x; break;
        case model::AxisEnum::Left: center.x -= extents.x / scale.x; break;
        case model::AxisEnum::Up: center.y += extents.y / scale.y; break;
        case model::AxisEnum::Down: center.y -= extents.y / scale.y; break;
        case model::AxisEnum::Forward: center.z += extents.z / scale.z; break;
        case model::AxisEnum::Back: center.z -= extents.z / scale.z; break;
        default: break;
    }
    return node.PointToWorld(center);
}

}  // namespace atrium::objects
