#pragma once

#include "platform/scene/Component.h"
#include "world/objects/bounds/DynamicBoundsData.h"
#include "world/objects/physics/PhysicCompanions.h"

namespace atrium::objects {

/// Holds its object's box, measures it when nothing provides one, and answers where its faces are.
class DynamicBounds : public scene::Component, public IDynamicBounds {
public:
    /// Kept for the editor, which draws the box as a red wire box, along the axes or turned with the object.
    bool debugBB = false;
    bool debugOrientedBB = false;
    DynamicBoundsData dynamicBoundsData;

    /// Stops a running measurement, so that it never overwrites what is given here.
    void SetBoundsData(const DynamicBoundsData& data);
    Bounds GetBounds(bool useParentScales) const override;
    void SetBoundsCenter(Vec3 center) { dynamicBoundsData.bounds.center = center; }
    /// The world centre of the box's face in that direction; the box's centre for `None`.
    Vec3 GetCenterByAxis(model::AxisEnum axis) const;
    bool IsMeasuring() const { return _findBoundsCo && !_findBoundsCo->IsDone(); }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;

    std::optional<Task<>> _findBoundsCo;
};

}  // namespace atrium::objects
