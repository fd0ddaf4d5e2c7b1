#pragma once

#include "foundation/model/wire/AxisEnum.h"
#include "platform/scene/Component.h"

namespace atrium::physics {
class Body;
}

namespace atrium::objects {

class SnappableObject;

/// Turns snap axes into directions of an object's own frame and back.
struct SnapUtils {
    /// A unit vector; `None` and values outside the six axes give zero.
    static Vec3 AxisToVector(model::AxisEnum axis);
    /// The axis nearest to `v`; ties go to y over x and to z over both.
    static model::AxisEnum VectorToAxis(Vec3 v);
    /// Each component to 6 decimal places, halves to even.
    static Vec3 RoundVector3(Vec3 v);
};

/// The room's switch of dynamic snapping for all dynamic snappable objects at once. The switch and the list belong to
/// the app, and go back to off and empty when a manager is destroyed.
class DynamicSnapManager : public scene::Component {
public:
    static bool GetCurrentSnappingMode();
    /// Appends, duplicates included.
    static void RegisterSnappable(SnappableObject& snappable);
    /// Removes the first entry of it.
    static void UnregisterSnappable(SnappableObject& snappable);
    /// Flips the switch and hands it to every registered object, in order.
    static void ToggleDynamicSnap();
    static size_t RegisteredCount();

private:
    void OnDestroy() override;
};

/// Keeps one body at the offset it had from another when made; the rotation is not followed.
class FollowSnapTarget {
public:
    FollowSnapTarget(Ref<physics::Body> current, Ref<physics::Body> target);
    void UpdatePosition();

private:
    Ref<physics::Body> _currentObject;
    Ref<physics::Body> _target;
    Vec3 _positionOffset{};
};

}  // namespace atrium::objects
