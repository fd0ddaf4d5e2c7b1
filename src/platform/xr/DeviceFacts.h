#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace atrium::xr {

enum class BatteryState { Unknown, Charging, Discharging, Full, NotCharging };

struct Battery {
    /// From 0 to 1; negative when unknown.
    float level = -1;
    BatteryState state = BatteryState::Unknown;
};

/// What a device says of itself.
struct DeviceFacts {
    /// The headset's own name and maker, as its runtime gives them.
    std::string headsetName;
    std::string manufacturer;
    /// The model and the name of the computer, which a standalone headset is itself.
    std::string systemModel;
    std::string systemName;
    /// Names the driver, as "OpenXR Display".
    std::string displayId;
    /// Pixels of the whole display, and of the picture for one eye at a render scale of 1.
    int screenWidth = 0, screenHeight = 0;
    int eyeWidth = 0, eyeHeight = 0;
    int systemMemoryMb = 0, graphicsMemoryMb = 0;
    std::vector<float> refreshRates;
    bool hasHandTracking = false;
    bool hasPassthrough = false;
    /// It lowers the eyes' resolution by itself when frames run late.
    bool hasDynamicResolution = false;
    /// No headset at all: a window, with the hands driven by mouse and keyboard.
    bool isDesktop = false;
};

/// The devices that can be simulated: "Desktop", "Oculus_Quest_2", "Meta_Quest_3", "PICO_4_Enterprise" and so on.
std::vector<std::string> DeviceProfileNames();
/// Throws for an unknown name.
DeviceFacts DeviceProfile(std::string_view name);

/// The processor's side of this machine: its model, name and memory.
void FillHostFacts(DeviceFacts& facts);
Battery ReadHostBattery();

}  // namespace atrium::xr
