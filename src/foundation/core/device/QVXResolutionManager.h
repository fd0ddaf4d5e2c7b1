/*
 * Keeps one shared scale factor for the UI, 3 until its public field is written, and reads it
 * through a static getter.
 */
#pragma once

#include "platform/base/Log.h"
#include "platform/base/Slot.h"

namespace atrium::core {

struct QVXResolutionManager {
    float defaultScaleFactor = 3;

    static QVXResolutionManager& GetInstance() { return Slot<QVXResolutionManager>(); }
    static float GetUIScaleFactor() { return GetInstance().defaultScaleFactor; }
    static bool IsIPhone() { return false; }
    /// Says that the instance is there.
    void Foo() const { Log::Info("QVXResolutionManager FOO"); }
};

}  // namespace atrium::core
