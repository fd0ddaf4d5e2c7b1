#pragma once

#include "platform/toolkit/follow/Followers.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::interaction {

/// Follows the user's head or a hand, as soon as there is a rig.
class FollowDevice : public toolkit::TransformFollower {
public:
    enum class Devices { Headset, LeftController, RightController };

    Devices Device = Devices::Headset;

    void ListFields(Fields& fields) override;

private:
    void OnUpdate() override;
};

}  // namespace atrium::interaction
