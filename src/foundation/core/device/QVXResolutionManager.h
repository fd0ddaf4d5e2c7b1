#pragma once

#include "platform/base/Slot.h"

namespace atrium::core {

struct QVXResolutionManager {
    float defaultScaleFactor = 3;

    static QVXResolutionManager& GetInstance() { return Slot<QVXResolutionManager>(); }
    static float GetUIScaleFactor() { return GetInstance().defaultScaleFactor; }
    static bool IsIPhone() { return false; }
};

}  // namespace atrium::core
