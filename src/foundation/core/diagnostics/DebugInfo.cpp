/*
 * Passes the profiler's figures on to the crash report and the log. Creation publishes the
 * instance and clears the report's keys, enabling starts the repeated log entry, and the update
 * samples the frame rate when its interval is over. The memory entry is written by `FreeMemory` as
 * a side effect, not by the update.
 */
#include "foundation/core/diagnostics/DebugInfo.h"

#include "foundation/core/device/DeviceInfo.h"

namespace atrium::core {

namespace {

constexpr float kFirstPrint = 5, kPrintInterval = 30;

int ReservedMegabytes(DeviceModelEnum model) {
    using enum DeviceModelEnum;
    switch (model) {
        case None:
        case Rift:
        case Oculus_Link_Quest:
        case Oculus_Link_Quest_2:
        case Meta_Link_Quest_3: return 8000;
        case Oculus_Quest: return 1600;
        case Oculus_Quest_2:
        case Oculus_Quest_2_Business: return 2500;
        case Meta_Quest_Pro:
        case Meta_Quest_3: return 3800;
        // A model that is not listed is taken to reserve 512 MB.
        default: return 512;
    }
}

}  // namespace

int DebugInfo::FreeMemory() {
    const int used = UsedMemory();
    CrashReport::Current().metadata[UserMetaMemoryString] = std::to_string(used);
    // With 6000 MB in all on an `Oculus_Quest_2` and 1200 in use, 6000 - 2500 - 1200 leaves 2300.
    return SystemMemory() - ReservedMegabytes(DeviceInfo::DeviceModel()) - used;
}

void DebugInfo::OnCreate() {
    Instance() = this;
    for (const char* key : {UserMetaFpsString, UserMetaMemoryString, UserMetaCountryString, UserMetaAppVersionString,
                            UserMetaEnvironmentString, UserMetaDeviceString, UserMetaUserIdString,
                            UserMetaWorkspaceString, UserMetaSessionTimestampString}) {
        CrashReport::Current().metadata.erase(key);
    }
}

void DebugInfo::OnEnable() {
    // Ends the earlier series first, so that enabling the component again does not leave two of
    // them printing.
    CancelCalls("printInfo");
    CallEvery("printInfo", kFirstPrint, kPrintInterval, [] { _printInfo(); });
}

void DebugInfo::_printInfo() {
    Log::Info("{}", SystemProfiler::InfoString());
}

void DebugInfo::OnUpdate() {
    if (Time::Real() <= _lastInterval + UpdateInterval) return;
    fps = Fps();
    CrashReport::Current().metadata[UserMetaFpsString] = std::to_string(FpsInt());
    _lastInterval = Time::Real();
}

}  // namespace atrium::core
