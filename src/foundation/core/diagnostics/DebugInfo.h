#pragma once

#include "foundation/core/diagnostics/CrashReport.h"
#include "foundation/core/diagnostics/SystemProfiler.h"

namespace atrium::core {

/// Publishes frame rate and memory (in MB): to whoever asks, to crash reports, and to the log every 30 s.
class DebugInfo : public scene::Component {
public:
    static Ref<DebugInfo>& Instance() { return Slot<Ref<DebugInfo>>(); }

    // The crash report's keys.
    static constexpr const char *UserMetaFpsString = CrashReport::kFps, *UserMetaMemoryString = CrashReport::kMemory,
                                *UserMetaCountryString = CrashReport::kCountry,
                                *UserMetaAppVersionString = CrashReport::kAppVersion,
                                *UserMetaEnvironmentString = CrashReport::kEnvironment,
                                *UserMetaDeviceString = CrashReport::kDevice,
                                *UserMetaUserIdString = CrashReport::kUserId,
                                *UserMetaWorkspaceString = CrashReport::kWorkspace,
                                *UserMetaSessionTimestampString = CrashReport::kSessionTimestamp;
    /// Seconds between samples of the frame rate.
    static constexpr double UpdateInterval = 2.5;

    /// The frame rate last sampled.
    float fps = 0;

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
    static void _printInfo();

    double _lastInterval = 0;
};

}  // namespace atrium::core
