#pragma once

#include "foundation/core/device/IDeviceInfo.h"

namespace atrium::xr {
class IHeadset;
}

namespace atrium::core {

/// The device as the XR runtime and the system tell of it. What it finds out, it keeps; detection runs again on each
/// use until there is a display and a head device to ask.
class XRDeviceInfo final : public IDeviceInfo {
public:
    static constexpr float foveatedMultiplier = 4.0f;

    bool isLowEndDevice() override;
    bool isHeadsetConnected() override;
    bool isHmdPresent() override;
    float volumeLevel() override;
    float batteryLevel() override;
    float systemDisplayFrequency() override;
    void systemDisplayFrequency(float hertz) override;
    std::vector<float> displayFrequenciesAvailable() override { return {}; }
    BatteryStatusEnum batteryStatus() override;
    FixedFoveatedRenderingLevel fixedFoveatedLevel() override;
    void fixedFoveatedLevel(FixedFoveatedRenderingLevel level) override;
    int cpuLevel() override { return _cpuLevel; }
    void cpuLevel(int level) override { _cpuLevel = level; }
    int gpuLevel() override { return _gpuLevel; }
    void gpuLevel(int level) override { _gpuLevel = level; }
    void TogglePassThrough(bool state) override;
    std::string deviceName() override;
    ManufacturerEnum deviceManufacturer() override;
    DeviceModelEnum deviceModel() override;

private:
    void _init();
    /// Runs detection while it has not succeeded.
    void _ensureInitialized();

    /// The display and the head device are both the headset's port, asked afresh each time: a port can be swapped.
    static xr::IHeadset* _currentDisplaySubsystem();
    /// The headset while it runs.
    static xr::IHeadset* _inputDevice();

    bool _isInitialized = false;
    std::string _deviceName;
    std::string _displayId;
    DeviceModelEnum _deviceModel = DeviceModelEnum::Unknown;
    ManufacturerEnum _deviceManufacturer = ManufacturerEnum::Unknown;
    BatteryStatusEnum _batteryStatus = BatteryStatusEnum::Unknown;
    int _cpuLevel = 0, _gpuLevel = 0;
};

}  // namespace atrium::core
