#pragma once

#include "platform/xr/IHeadset.h"

namespace atrium::core {

/// What the machine says of itself, with or without a headset.
struct SystemInfo {
    /// The size of the screen is the window's when there is no headset.
    static xr::DeviceFacts Facts();
    /// Null on a flat screen, even though that has simulated hands.
    static xr::IHeadset* Headset();
};

}  // namespace atrium::core
