/*
 * Looks for the chosen device's node in each update until there is a target, and leaves the
 * following to its base class.
 */
#include "world/interaction/rig/FollowDevice.h"

namespace atrium::interaction {

void FollowDevice::ListFields(Fields& fields) {
    TransformFollower::ListFields(fields);
    ATRIUM_FIELDS(Device);
}

void FollowDevice::OnUpdate() {
    if (target) return;
    xr::Side side = Device == Devices::LeftController ? xr::Side::Left : xr::Side::Right;
    Ref<scene::Node> device = Device == Devices::Headset ? toolkit::Rig::Head() : toolkit::Rig::Hand(side);
    // An inactive node is passed over and tried again next time.
    if (device && device->IsActive()) target = device;
}

}  // namespace atrium::interaction
