#pragma once

#include <optional>
#include <span>
#include <string>

#include "foundation/core/device/DeviceEnums.h"

namespace atrium::core {

/// The table of known devices, and which of them this is.
class Devices {
public:
    struct DeviceDescription {
        std::string_view name, systemInfoModel;
        DeviceModelEnum model = DeviceModelEnum::Unknown;
        ManufacturerEnum manufacturer = ManufacturerEnum::Unknown;
        /// Of the whole display.
        int screenWidth = 0, screenHeight = 0;
        /// In MB.
        int systemMemory = 0, graphicsMemory = 0;
        float renderScale = 0;
        PlatformEnum platform{};

        std::string ToString() const { return "XR Device " + EnumName(model); }
    };

    static std::span<const DeviceDescription> KnownDevices();

    /// By screen, memory and platform, or else by name. A hit is remembered.
    static std::optional<DeviceDescription> GetDevice();
    /// The empty description, which is remembered too, for a device that is not in the table.
    static DeviceDescription CurrentDevice();
    static std::string DeviceName();
    /// These two give what is remembered, and look nothing up.
    static DeviceModelEnum DeviceModel();
    static ManufacturerEnum DeviceManufacturer();
    static void Dispose();

    /// The platform that the app runs on.
    static PlatformEnum RunningPlatform();

private:
    friend class XRDeviceInfo;

    /// The display's id, as "OpenXR Display"; "" without a display.
    static std::string _getDisplayId();
    /// The linked headset, which an OpenXR display stands for.
    static std::optional<DeviceDescription> _getBySubsystem();
    /// The maker that the platform alone tells.
    static ManufacturerEnum _getManufacturerByPlatform();
};

}  // namespace atrium::core
