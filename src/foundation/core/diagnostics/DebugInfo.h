#pragma once

#include "foundation/core/diagnostics/SystemProfiler.h"

namespace atrium::core {

/// Publishes frame rate and memory (in MB): to whoever asks, to crash reports, and to the log every 30 s.
class DebugInfo : public scene::Component {
public:
    static Ref<DebugInfo>& Instance() { return Slot<Ref<DebugInfo>>(); }

    static float Fps() { return SystemProfiler::Fps(); }
    static int FpsInt() { return SystemProfiler::FpsInt(); }
    static int SystemMemory() { return SystemProfiler::SystemMemory(); }
    static int UsedMemory() { return SystemProfiler::UsedMemory(); }
    /// Less what the device's own system keeps. It can be negative.
    static int FreeMemory();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    double _lastInterval = 0;
};

}  // namespace atrium::core
