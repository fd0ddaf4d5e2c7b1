/*
 * Passes questions about the device on to one provider, an XRDeviceInfo that is made on first use
 * and held in a slot. The platform is instead worked out from the model and the running system.
 * ToString sets the provider's answers beside the raw system facts, and Dispose clears both the
 * provider and the description cached by Devices.
 */
#include "foundation/core/device/DeviceInfo.h"

#include "foundation/core/device/SystemInfo.h"
#include "foundation/core/device/XRDeviceInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"

namespace atrium::core {

namespace {

struct Provider {
    std::unique_ptr<IDeviceInfo> deviceInfo;
};

}  // namespace

IDeviceInfo& DeviceInfo::_setDeviceInfo() {
    std::unique_ptr<IDeviceInfo>& provider = Slot<Provider>().deviceInfo;
    if (!provider) provider = std::make_unique<XRDeviceInfo>();
    // Holds only until Dispose, so the methods here use the reference at once and do not keep it.
    return *provider;
}

std::string DeviceInfo::DeviceName() {
    return _setDeviceInfo().deviceName();
}

DeviceModelEnum DeviceInfo::DeviceModel() {
    return _setDeviceInfo().deviceModel();
}

ManufacturerEnum DeviceInfo::DeviceManufacturer() {
    return _setDeviceInfo().deviceManufacturer();
}

PlatformEnum DeviceInfo::DevicePlatform() {
    const DeviceModelEnum model = DeviceModel();
    using enum DeviceModelEnum;
    // The bare names are the models, although PlatformEnum has the same three. A Vagon host that
    // runs Windows thus answers CloudRendering and not WindowsPlayer.
    const bool isStreamed = model == ISAR || model == Furioos || model == Vagon;
    return isStreamed ? PlatformEnum::CloudRendering : Devices::RunningPlatform();
}

bool DeviceInfo::IsLowEndDevice() {
    return _setDeviceInfo().isLowEndDevice();
}

bool DeviceInfo::IsHeadsetConnected() {
    return _setDeviceInfo().isHeadsetConnected();
}

bool DeviceInfo::IsHmdPresent() {
    return _setDeviceInfo().isHmdPresent();
}

float DeviceInfo::VolumeLevel() {
    return _setDeviceInfo().volumeLevel();
}

float DeviceInfo::BatteryLevel() {
    return _setDeviceInfo().batteryLevel();
}

BatteryStatusEnum DeviceInfo::BatteryStatus() {
    return _setDeviceInfo().batteryStatus();
}

float DeviceInfo::SystemDisplayFrequency() {
    return _setDeviceInfo().systemDisplayFrequency();
}

void DeviceInfo::SetSystemDisplayFrequency(float hertz) {
    _setDeviceInfo().systemDisplayFrequency(hertz);
}

std::vector<float> DeviceInfo::DisplayFrequenciesAvailable() {
    return _setDeviceInfo().displayFrequenciesAvailable();
}

FixedFoveatedRenderingLevel DeviceInfo::FoveatedRenderingLevel() {
    return _setDeviceInfo().fixedFoveatedLevel();
}

void DeviceInfo::SetFoveatedRenderingLevel(FixedFoveatedRenderingLevel level) {
    _setDeviceInfo().fixedFoveatedLevel(level);
}

int DeviceInfo::CpuLevel() {
    return _setDeviceInfo().cpuLevel();
}

void DeviceInfo::SetCpuLevel(int level) {
    _setDeviceInfo().cpuLevel(level);
}

int DeviceInfo::GpuLevel() {
    return _setDeviceInfo().gpuLevel();
}

void DeviceInfo::SetGpuLevel(int level) {
    _setDeviceInfo().gpuLevel(level);
}

void DeviceInfo::TogglePassTrough(bool state) {
    // Reads the slot directly, because going through _setDeviceInfo would create the provider.
    if (IDeviceInfo* provider = Slot<Provider>().deviceInfo.get()) provider->TogglePassThrough(state);
}

std::string DeviceInfo::ToString() {
    xr::DeviceFacts facts = SystemInfo::Facts();
    xr::IHeadset* headset = SystemInfo::Headset();
    // DeviceName and the calls beside it make the provider if there is none, so logging this
    // counts as a first use.
    return fmt::format(
        "DeviceName: {}\nDeviceModel: {}\nDeviceManufacturer: {}\nSystemInfo.deviceModel: {}\n"
        "SystemInfo.deviceName: {}\nSystemInfo.deviceType: {}\nRenderScale: {}\n",
        DeviceName(), EnumName(DeviceModel()), EnumName(DeviceManufacturer()), facts.systemModel, facts.systemName,
        Devices::RunningPlatform() == PlatformEnum::Android ? "Handheld" : "Desktop",
        headset ? headset->display.renderScale : 1.f);
}

void DeviceInfo::Dispose() {
    Slot<Provider>().deviceInfo.reset();
    // Devices keeps a cached description of its own, which would otherwise survive the reset.
    Devices::Dispose();
}

}  // namespace atrium::core
