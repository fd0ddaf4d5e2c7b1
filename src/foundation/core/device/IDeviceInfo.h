/*
 * A purely abstract set of questions and a few settings for the device. Where a getter and a
 * setter share a name, the overload without an argument reads and the one with an argument writes.
 * The getters are not const, so an implementation may detect and keep things while it answers, as
 * `XRDeviceInfo` does.
 */
#pragma once

#include <string>
#include <vector>

#include "foundation/core/device/DeviceEnums.h"

namespace atrium::core {

/// What `DeviceInfo` asks of the device it runs on.
class IDeviceInfo {
public:
    virtual ~IDeviceInfo() = default;

    virtual bool isLowEndDevice() = 0;
    virtual bool isHeadsetConnected() = 0;
    virtual bool isHmdPresent() = 0;
    /// From 0 to 1.
    virtual float volumeLevel() = 0;
    /// From 0 to 1; not above 0 means unknown.
    virtual float batteryLevel() = 0;
    virtual float systemDisplayFrequency() = 0;
    virtual void systemDisplayFrequency(float hertz) = 0;
    // May be empty, as it is from `XRDeviceInfo`, so a caller must not count on a first entry.
    virtual std::vector<float> displayFrequenciesAvailable() = 0;
    virtual BatteryStatusEnum batteryStatus() = 0;
    virtual FixedFoveatedRenderingLevel fixedFoveatedLevel() = 0;
    virtual void fixedFoveatedLevel(FixedFoveatedRenderingLevel level) = 0;
    virtual int cpuLevel() = 0;
    virtual void cpuLevel(int level) = 0;
    virtual int gpuLevel() = 0;
    virtual void gpuLevel(int level) = 0;
    virtual void TogglePassThrough(bool state) = 0;
    virtual std::string deviceName() = 0;
    virtual ManufacturerEnum deviceManufacturer() = 0;
    virtual DeviceModelEnum deviceModel() = 0;
};

}  // namespace atrium::core
