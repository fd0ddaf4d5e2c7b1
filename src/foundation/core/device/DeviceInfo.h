#pragma once

#include <vector>

#include "foundation/core/device/Devices.h"
#include "foundation/core/device/IDeviceInfo.h"

namespace atrium::core {

/// Which headset this is, and what it can do. Detection runs on first use, and again after `Dispose`.
class DeviceInfo {
public:
    /// `None` for a device that is not recognised.
    static DeviceModelEnum DeviceModel();
    static std::string DeviceName();
    static ManufacturerEnum DeviceManufacturer();
    /// `CloudRendering` on a streaming host.
    static PlatformEnum DevicePlatform();
    static Devices::DeviceDescription CurrentDevice() { return Devices::CurrentDevice(); }

    static bool IsLowEndDevice();
    static bool IsHeadsetConnected();
    static bool IsHmdPresent();
    /// From 0 to 1.
    static float VolumeLevel();
    /// From 0 to 1; not above 0 means unknown.
    static float BatteryLevel();
    static BatteryStatusEnum BatteryStatus();

    static float SystemDisplayFrequency();
    /// Asks for 72 Hz, or for 90 Hz when given anything else.
    static void SetSystemDisplayFrequency(float hertz);
    /// Always empty.
    static std::vector<float> DisplayFrequenciesAvailable();
    static FixedFoveatedRenderingLevel FoveatedRenderingLevel();
    static void SetFoveatedRenderingLevel(FixedFoveatedRenderingLevel level);
    /// These two are only stored.
    static int CpuLevel();
    static void SetCpuLevel(int level);
    static int GpuLevel();
    static void SetGpuLevel(int level);
    /// Does nothing until the device has been asked something else.
    static void TogglePassTrough(bool state);

    /// The device's name, from the head device's, the system's and the amounts of memory.
    static std::string ParseDeviceName(std::string_view name);
    /// The name that the amounts of memory suggest, or "".
    static std::string ParseOculusDeviceCharacteristics();
    static DeviceModelEnum ParseDeviceModelByName(std::string_view name);

    /// Several lines, for logs.
    static std::string ToString();
    /// Drops the provider, and with it all that was found out.
    static void Dispose();

private:
    /// The provider, made on first use.
    static IDeviceInfo& _setDeviceInfo();
};

}  // namespace atrium::core
