#pragma once

#include <string_view>

#include "platform/xr/DeviceFacts.h"
#include "platform/xr/TrackingState.h"

namespace atrium::xr {

/// What the app may change about the picture. A device that cannot do one of these ignores it.
struct DisplaySettings {
    float refreshRate = 72;
    /// From 0 (off) to 1.
    float foveation = 0;
    /// Scales the eyes' pictures.
    float renderScale = 1;
    bool passthrough = false;
};

/// The port behind which a headset stands, real or simulated. Its poses and buttons are read through `Tracking`.
class IHeadset {
public:
    virtual ~IHeadset() = default;

    /// False when the device cannot be reached. It may be stopped and started any number of times.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;

    virtual const DeviceFacts& Facts() const = 0;
    /// The battery of the system that the headset runs on: its own, or the computer's.
    virtual Battery GetBattery() const = 0;
    /// The head device's own reading, from 0 to 1; 0 or less when it gives none.
    virtual float HeadBatteryLevel() const { return 0; }
    /// A statistic that the display's runtime keeps, as "batteryLevel"; 0 for one that it does not keep.
    virtual float DisplayStatistic(std::string_view name) const { return 0; }

    /// This frame's state. `Tracking` calls it, once per frame.
    virtual TrackingState Poll() = 0;

    /// Replaces the vibration under way. An amplitude of 0 only ends it.
    virtual void Vibrate(Side side, float amplitude, float seconds) = 0;

    /// Taken up with the next frame.
    DisplaySettings display;
};

}  // namespace atrium::xr
